// The two-monitor session of isolate.sh (--session two-monitors), as the
// tests that place windows on several monitors rely on it: Qt sees the two
// RandR monitors as two screens, the server has the extensions the panel
// uses, and a window on the second monitor belongs to the second screen.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <X11/Xlib.h>

#include <memory>

namespace {

// The primary monitor's geometry; the second monitor starts at its right edge, x = 1280.
const QRect k_first_monitor(0, 0, 1280, 1024);
const QRect k_second_monitor(1280, 0, 1920, 1080);

// Lets a DisplayPtr close its connection with XCloseDisplay when it goes out of scope.
struct DisplayCloser
{
    void operator()(Display *d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Exact geometry match; nullptr when no screen has it.
QScreen *screen_with_geometry(const QRect &geometry)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        if (screen->geometry() == geometry)
            return screen;
    return nullptr;
}

} // namespace

class TestTwoMonitors : public QObject
{
    Q_OBJECT

private slots:
    void qt_sees_two_screens()
    {
        QList<QRect> geometries;
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (const QScreen *screen : screens)
            geometries << screen->geometry();
        // Exactly two screens, with both expected geometries among them; on failure the message
        // names the first and the last.
        QCOMPARE(geometries.size(), 2);
        QVERIFY2(geometries.contains(k_first_monitor) && geometries.contains(k_second_monitor),
                 qPrintable(QStringLiteral("screens: %1, %2")
                                .arg(QVariant(geometries.first()).toString(),
                                     QVariant(geometries.last()).toString())));
        // The monitor at the origin must be the primary screen.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), k_first_monitor);
    }

    void server_has_the_panels_extensions_data()
    {
        QTest::addColumn<QByteArray>("extension");
        QTest::newRow("event monitor") << QByteArray("RECORD");
        QTest::newRow("keyboard") << QByteArray("XTEST");
    }
    void server_has_the_panels_extensions()
    {
        QFETCH(QByteArray, extension);
        DisplayPtr display(XOpenDisplay(nullptr));
        QVERIFY(display);
        int opcode = 0, event = 0, error = 0;
        // Each row opens its own connection to the default display; XQueryExtension returns true
        // only when the server has the named extension.
        QVERIFY(XQueryExtension(display.get(), extension.constData(), &opcode, &event, &error));
    }

    void window_on_second_monitor_is_on_second_screen()
    {
        QScreen *second = screen_with_geometry(k_second_monitor);
        QVERIFY(second);
        // The point (2000, 300) lies inside the second monitor: 1280 ≤ 2000 < 3200 and 0 ≤ 300 <
        // 1080.
        QCOMPARE(QGuiApplication::screenAt(QPoint(2000, 300)), second);

        QWindow window;
        window.setGeometry(2000, 300, 200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_COMPARE retries for a while, so the window's screen may settle after it has been
        // exposed.
        QTRY_COMPARE(window.screen(), second);
        QCOMPARE(window.position(), QPoint(2000, 300));
    }
};

QTEST_MAIN(TestTwoMonitors)
#include "tst_two_monitors.moc"
