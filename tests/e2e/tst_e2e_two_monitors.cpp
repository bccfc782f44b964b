// End to end on two monitors side by side (the two-monitor session: 1280x1024
// at +0+0, primary, and 1920x1080 at +1280+0): a real fcitx 4 with its xterm
// client on the second monitor, a Wubi code typed into the client, and the
// candidate window found on the X server on that monitor, below the caret
// that fcitx reports. The coordinator runs in this process, as in
// tst_e2e_fcitx (which tells what fcitx needs, in which order). The program
// is registered three times: at scale 1, and at QT_SCALE_FACTOR=1.5 and 2,
// where the caret fcitx sends in device pixels is not where widgets are
// moved.
#include "app/mainprogram.h"
#include "candidate/inputwin.h"
#include "fcitx/kimagent.h"
#include "fcitxsession.h"
#include "fcitxstandin.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"
#include "xwindow.h"

#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

const QRect k_second_monitor(1280, 0, 1920, 1080); // device pixels

// The client: an xterm well inside the second monitor.
const QString k_client_geometry = QStringLiteral("60x8+1700+300");

QString text_of(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestE2eTwoMonitors : public QObject
{
    Q_OBJECT

    bool caret_known() const { return !m_spotRect->isEmpty() || !m_spotPoint->isEmpty(); }

    // The text cursor as fcitx last reported it: its rectangle in device
    // pixels (height 0 for a bare point).
    QRect caret() const
    {
        if (!m_spotRect->isEmpty()) {
            const QList<QVariant> &a = m_spotRect->constLast();
            return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
        }
        if (!m_spotPoint->isEmpty()) {
            const QList<QVariant> &a = m_spotPoint->constLast();
            return QRect(a.at(0).toInt(), a.at(1).toInt(), 0, 0);
        }
        return QRect();
    }

    // The candidate window's place on the server, 10 logical pixels below
    // the caret's foot; one device pixel off at a scale above 1, where a
    // device position is rounded to a logical one.
    bool below_caret(const QRect &shown, const QRect &cursor) const
    {
        const qreal ratio = m_main->input_win()->devicePixelRatioF();
        const int slack = ratio > 1 ? 1 : 0;
        const QPoint expected(cursor.x(), cursor.y() + cursor.height() + qRound(10 * ratio));
        return qAbs(shown.x() - expected.x()) <= slack && qAbs(shown.y() - expected.y()) <= slack;
    }

private slots:
    void initTestCase()
    {
        if (!FcitxSession::available())
            QSKIP("fcitx 4, xterm or xdotool not installed");
        QCOMPARE(QGuiApplication::screens().size(), 2);
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_fcitx = new FcitxSession;
        QVERIFY2(m_fcitx->start(k_client_geometry), qPrintable(m_fcitx->error()));
        m_main = new MainProgram(nullptr);
        m_engine = new FcitxStandIn(QStringLiteral("engine"));
        m_spotRect = new QSignalSpy(m_main->kim_agent(), &KimAgent::signal_SetSpotLocation);
        m_spotPoint = new QSignalSpy(m_main->kim_agent(), &KimAgent::signal_UpdateSpotLocation);
    }

    void cleanupTestCase()
    {
        delete m_spotPoint;
        delete m_spotRect;
        delete m_engine;
        delete m_main;
        delete m_fcitx;
    }

    void candidate_window_below_the_caret_on_the_second_monitor()
    {
        KimAgent *agent = m_main->kim_agent();
        QSignalSpy props(agent, &KimAgent::signal_RegisterProperties);
        QSignalSpy table(agent, &KimAgent::signal_SetLookupTable);
        QCOMPARE(m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(!SysTrayMenu::is_extern_im());
        QVERIFY2(testenv::wait_until([&] { return !props.isEmpty(); }, 10000),
                 qPrintable(m_fcitx->fcitx_log()));
        QVERIFY2(m_fcitx->activate(), qPrintable(m_fcitx->error()));

        QVERIFY(m_fcitx->type(QStringLiteral("g")));
        QVERIFY(testenv::wait_until([&] { return !table.isEmpty() && caret_known(); }, 10000));

        // The caret fcitx reports is the client's, on the second monitor.
        const QRect client = xwindow::device_rect(
            xwindow::WindowId(testenv::read_file(m_fcitx->dir() + "/window").trimmed().toULong()));
        QVERIFY2(k_second_monitor.contains(client), qPrintable(text_of(client)));
        QVERIFY2(client.contains(caret().topLeft()),
                 qPrintable(text_of(caret()) + QStringLiteral(" outside the client at ") +
                            text_of(client)));

        InputWin *win = m_main->input_win();
        QVERIFY(testenv::wait_until([&] { return win->isVisible(); }, 10000));
        QRect shown;
        QVERIFY2(
            testenv::wait_until(
                [&] {
                    shown = xwindow::device_rect(win->winId());
                    return below_caret(shown, caret());
                },
                5000),
            qPrintable(
                QStringLiteral("window at %1, caret at %2").arg(text_of(shown), text_of(caret()))));
        QVERIFY2(k_second_monitor.contains(shown), qPrintable(text_of(shown)));
        QCOMPARE(win->windowHandle()->screen()->geometry().topLeft(), k_second_monitor.topLeft());

        // The next keystroke of the same code leaves it where it is.
        const int tables = table.count();
        const QRect before = shown;
        QVERIFY(m_fcitx->type(QStringLiteral("l")));
        QVERIFY(testenv::wait_until([&] { return table.count() > tables; }, 10000));
        QVERIFY(
            m_engine->call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("x")}).type() ==
            QDBusMessage::ReplyMessage);
        QVERIFY(below_caret(xwindow::device_rect(win->winId()), caret()));
        QCOMPARE(xwindow::device_rect(win->winId()).topLeft(), before.topLeft());
    }

private:
    FcitxSession *m_fcitx = nullptr;
    MainProgram *m_main = nullptr;
    FcitxStandIn *m_engine = nullptr;
    QSignalSpy *m_spotRect = nullptr;
    QSignalSpy *m_spotPoint = nullptr;
};

QTEST_MAIN(TestE2eTwoMonitors)
#include "tst_e2e_two_monitors.moc"
