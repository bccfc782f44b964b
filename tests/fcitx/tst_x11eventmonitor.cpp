// The record-extension monitor against the test's real X server: events
// generated through XTest must come back as the monitor's signals, in order.
#include "fcitx/x11eventmonitor.h"
#include "testenv.h"

#include <QProcess>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <memory>

namespace {

struct DisplayCloser
{
    void operator()(Display *d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Collects every signal of a monitor as one short text per event.
class Recorder : public QObject
{
public:
    explicit Recorder(X11EventMonitor *m)
    {
        connect(m, &X11EventMonitor::signal_key_pressed, this,
                [this](int c) { events << QStringLiteral("kp%1").arg(c); });
        connect(m, &X11EventMonitor::signal_key_released, this,
                [this](int c) { events << QStringLiteral("kr%1").arg(c); });
        connect(m, &X11EventMonitor::signal_key_clicked, this,
                [this](int c) { events << QStringLiteral("kc%1").arg(c); });
        connect(m, &X11EventMonitor::signal_button_pressed, this, [this](int b, int x, int y) {
            events << QStringLiteral("bp%1@%2,%3").arg(b).arg(x).arg(y);
        });
        connect(m, &X11EventMonitor::signal_button_released, this, [this](int b, int x, int y) {
            events << QStringLiteral("br%1@%2,%3").arg(b).arg(x).arg(y);
        });
        connect(m, &X11EventMonitor::signal_button_clicked, this, [this](int b, int x, int y) {
            events << QStringLiteral("bc%1@%2,%3").arg(b).arg(x).arg(y);
        });
        connect(m, &X11EventMonitor::signal_button_drag, this,
                [this](int x, int y) { events << QStringLiteral("drag@%1,%2").arg(x).arg(y); });
    }
    QStringList events;
};

QByteArray raw_event(int type, int detail, qint16 x, qint16 y)
{
    QByteArray ev(32, '\0');
    ev[0] = char(type);
    ev[1] = char(detail);
    std::memcpy(ev.data() + 20, &x, 2);
    std::memcpy(ev.data() + 22, &y, 2);
    return ev;
}

} // namespace

class TestX11EventMonitor : public QObject
{
    Q_OBJECT

    // The X server resets whenever its last client leaves, and refuses
    // connections meanwhile; this program has no other connection of its
    // own between cases, so it keeps one open for its whole run.
    DisplayPtr m_keepServer;

private slots:
    void initTestCase()
    {
        m_keepServer.reset(XOpenDisplay(nullptr));
        QVERIFY(m_keepServer);
    }
    void cleanupTestCase() { m_keepServer.reset(); }

    // Real events through the real server: keys and buttons in the orders
    // that make or do not make a click.
    void real_events_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one key") << "K38 k38" << QStringList{"kp38", "kr38", "kc38"};
        QTest::newRow("overlapping keys click only the last")
            << "K38 K39 k38 k39" << QStringList{"kp38", "kp39", "kr38", "kr39", "kc39"};
        QTest::newRow("right button at a root position")
            << "M100,200 B3 b3" << QStringList{"bp3@100,200", "br3@100,200", "bc3@100,200"};
        QTest::newRow("left drag")
            << "M10,10 B1 M30,40 b1"
            << QStringList{"bp1@10,10", "drag@30,40", "br1@30,40", "bc1@30,40"};
    }
    void real_events()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);

        DisplayPtr dpy(XOpenDisplay(nullptr));
        QVERIFY(dpy);
        X11EventMonitor monitor;
        Recorder rec(&monitor);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.is_recording(), 5000);

        for (const QString &step : script.split(QLatin1Char(' '))) {
            const QChar op = step.at(0);
            const QString arg = step.mid(1);
            if (op == QLatin1Char('K') || op == QLatin1Char('k'))
                XTestFakeKeyEvent(dpy.get(), arg.toUInt(), op == QLatin1Char('K'), 0);
            else if (op == QLatin1Char('B') || op == QLatin1Char('b'))
                XTestFakeButtonEvent(dpy.get(), arg.toUInt(), op == QLatin1Char('B'), 0);
            else if (op == QLatin1Char('M'))
                XTestFakeMotionEvent(dpy.get(), -1, arg.section(',', 0, 0).toInt(),
                                     arg.section(',', 1, 1).toInt(), 0);
        }
        XSync(dpy.get(), False);

        // Motion before the press must not count as a drag; only what the
        // table names may appear, in that order.
        QTRY_COMPARE_WITH_TIMEOUT(rec.events.size(), expected.size(), 5000);
        QCOMPARE(rec.events, expected);

        monitor.stop();
        QVERIFY(monitor.wait(2000));
    }

    // Decoding of the raw wire format, for positions a single Xvfb screen
    // cannot produce (negative root coordinates of a multi-head layout).
    void decode_raw_data()
    {
        QTest::addColumn<QByteArrayList>("raw");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("negative root x")
            << QByteArrayList{raw_event(4, 3, -5, 10)} << QStringList{"bp3@-5,10"};
        QTest::newRow("only the button pressed last clicks")
            << QByteArrayList{raw_event(4, 1, 0, 0), raw_event(4, 3, 1, 1), raw_event(5, 1, 2, 2),
                              raw_event(5, 3, 3, 3)}
            << QStringList{"bp1@0,0", "bp3@1,1", "br1@2,2", "br3@3,3", "bc3@3,3"};
        QTest::newRow("a second release of the same key is no click")
            << QByteArrayList{raw_event(2, 38, 0, 0), raw_event(3, 38, 0, 0),
                              raw_event(3, 38, 0, 0)}
            << QStringList{"kp38", "kr38", "kc38", "kr38"};
        QTest::newRow("motion without a held left button is ignored")
            << QByteArrayList{raw_event(6, 0, 5, 5), raw_event(4, 3, 1, 1), raw_event(6, 0, 7, 7)}
            << QStringList{"bp3@1,1"};
        QTest::newRow("synthetic flag is stripped, other types ignored")
            << QByteArrayList{raw_event(0x80 | 2, 40, 0, 0), raw_event(7, 0, 0, 0),
                              raw_event(3, 40, 0, 0)}
            << QStringList{"kp40", "kr40", "kc40"};
        QTest::newRow("truncated datum") << QByteArrayList{QByteArray(1, '\2')} << QStringList{};
    }
    void decode_raw()
    {
        QFETCH(QByteArrayList, raw);
        QFETCH(QStringList, expected);
        X11EventMonitor monitor;
        Recorder rec(&monitor);
        for (const QByteArray &ev : raw)
            monitor.handle_raw_event(reinterpret_cast<const unsigned char *>(ev.constData()),
                                     ev.size());
        QCOMPARE(rec.events, expected);
    }

    // A running monitor must come to an end promptly when asked, and a
    // monitor destroyed while running must not take the process down.
    void stops_while_recording()
    {
        X11EventMonitor monitor;
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.is_recording(), 5000);
        monitor.stop();
        QVERIFY(monitor.wait(2000));
        QVERIFY(!monitor.is_recording());

        auto *running = new X11EventMonitor;
        running->start();
        QTRY_VERIFY_WITH_TIMEOUT(running->is_recording(), 5000);
        delete running;

        X11EventMonitor neverStarted; // stop before start is harmless
        neverStarted.stop();
    }

    // The session's end takes the X server away under a running monitor:
    // the thread must end, and the process must live on to leave in order
    // (Xlib's default answer is exit() from the monitor's thread).
    void server_gone_ends_the_thread_not_the_process()
    {
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("+extension"), QStringLiteral("RECORD")});
        QVERIFY2(server.waitForStarted(5000), "Xvfb is needed");
        QByteArray number;
        QTRY_VERIFY_WITH_TIMEOUT((number += server.readAllStandardOutput()).endsWith('\n'), 10000);

        const QByteArray saved = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":" + number.trimmed());
        X11EventMonitor monitor;
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.is_recording(), 5000);
        qputenv("DISPLAY", saved);

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("X connection to .* broken")));
        QTest::ignoreMessage(QtWarningMsg, "x11 record connection lost!");
        server.kill();
        QVERIFY(server.waitForFinished(5000));
        QVERIFY(monitor.wait(5000));
        QVERIFY(!monitor.is_recording());
    }

    void without_display_the_thread_ends()
    {
        const QByteArray saved = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":4093");
        QTest::ignoreMessage(QtWarningMsg, "unable to open x11 display!");
        X11EventMonitor monitor;
        monitor.start();
        const bool ended = monitor.wait(5000);
        qputenv("DISPLAY", saved);
        QVERIFY(ended);
        QVERIFY(!monitor.is_recording());
    }
};

QTEST_GUILESS_MAIN(TestX11EventMonitor)
#include "tst_x11eventmonitor.moc"
