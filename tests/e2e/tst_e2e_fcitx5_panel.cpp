// The real tarnel-panel, started as the session starts it, against a real
// fcitx 5 with the Wubi table and an xterm client that already has the
// focus: no engine ever calls the host service. The panel must take
// "org.kde.impanel" by itself, show its candidate window at the client for
// the very first keystroke (fcitx 5 sends no caret until the focus or the
// caret moves), hand fcitx 5 back its own interface when it is killed, and
// take over again when it comes back; fcitx 5 itself is never restarted.
// Registered for one monitor and for the two-monitor session, where the
// client sits on the second monitor.
#include "fcitx5session.h"
#include "panelprocess.h"
#include "testenv.h"
#include "xwindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QtTest>

#include <csignal>

namespace {

QString text_of(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool two_monitors()
{
    return qgetenv("TARNEL_TEST_SESSION") == "two-monitors";
}

// On the second monitor in the two-monitor session (1280x1024 at +0+0,
// 1920x1080 at +1280+0).
QString client_geometry()
{
    return two_monitors() ? QStringLiteral("60x8+1700+300") : QStringLiteral("80x10+100+100");
}

// The process owning a bus name, 0 when none does.
long owner_pid(const QString &name)
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(name);
    return pid.isValid() ? long(pid.value()) : 0;
}

} // namespace

class TestE2eFcitx5Panel : public QObject
{
    Q_OBJECT

    Fcitx5Session *m_fcitx = nullptr;
    long m_fcitxPid = 0;

    QRect client() const
    {
        return xwindow::device_rect(
            xwindow::WindowId(testenv::read_file(m_fcitx->dir() + "/window").trimmed().toULong()));
    }

    // The panel's candidate window while it is viewable, else an empty rect.
    static QRect shown_candidate_window(const PanelProcess &panel)
    {
        const xwindow::Shown w = xwindow::find(panel.pid(), "InputWin");
        return w.id && w.viewable ? xwindow::device_rect(w.id) : QRect();
    }

    // Types a code into the focused client and waits for the panel's
    // window to show at the client: at its top-left (where the xterm's
    // caret is, the test client echoes nothing) and below it.
    void typing_shows_window_at_the_client(const PanelProcess &panel)
    {
        QVERIFY(m_fcitx->type(QStringLiteral("g")));
        QRect shown;
        QVERIFY2(testenv::wait_until(
                     [&] {
                         shown = shown_candidate_window(panel);
                         return !shown.isEmpty();
                     },
                     10000),
                 qPrintable(m_fcitx->log().right(3000)));
        const QRect c = client();
        QVERIFY2(shown.x() >= c.x() - 10 && shown.x() < c.x() + 100 && shown.y() >= c.y() &&
                     shown.y() < c.y() + 100,
                 qPrintable(
                     QStringLiteral("window at %1, client at %2").arg(text_of(shown), text_of(c))));
        QVERIFY(m_fcitx->key(QStringLiteral("Escape")));
        QVERIFY(
            testenv::wait_until([&] { return shown_candidate_window(panel).isEmpty(); }, 10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(PanelProcess::install_user_data());
        m_fcitx = new Fcitx5Session;
        QVERIFY2(m_fcitx->start(client_geometry()), qPrintable(m_fcitx->error()));
        m_fcitxPid = m_fcitx->pid();
        // The client is focused and typing Chinese before the panel exists.
        QVERIFY2(m_fcitx->activate(), qPrintable(m_fcitx->error()));
        QCOMPARE(m_fcitx->current_ui(), QStringLiteral("classicui"));
    }

    void cleanupTestCase() { delete m_fcitx; }

    void cleanup()
    {
        QCOMPARE(m_fcitx->pid(), m_fcitxPid);
        QVERIFY2(m_fcitx->running(), qPrintable(m_fcitx->log().right(3000)));
    }

    void panel_takes_over_and_shows_the_first_keystroke_at_the_client()
    {
        PanelProcess panel;
        QVERIFY2(panel.start(), qPrintable(panel.error()));
        QVERIFY2(
            testenv::wait_until(
                [&] { return owner_pid(QStringLiteral("org.kde.impanel")) == panel.pid(); }, 15000),
            "the panel did not take org.kde.impanel");
        QVERIFY2(testenv::wait_until([&] { return m_fcitx->current_ui() == "kimpanel"; }, 10000),
                 qPrintable(m_fcitx->log().right(3000)));
        typing_shows_window_at_the_client(panel);
    }

    void killed_panel_hands_back_and_a_new_one_takes_over()
    {
        {
            PanelProcess panel;
            QVERIFY2(panel.start(), qPrintable(panel.error()));
            QVERIFY(
                testenv::wait_until([&] { return m_fcitx->current_ui() == "kimpanel"; }, 15000));
            ::kill(pid_t(panel.pid()), SIGKILL);
            QVERIFY(testenv::wait_until(
                [&] { return owner_pid(QStringLiteral("org.kde.impanel")) == 0; }, 10000));
            QVERIFY(
                testenv::wait_until([&] { return m_fcitx->current_ui() == "classicui"; }, 10000));
            // fcitx 5 types by itself again: a full, unique code commits.
            const QString before = m_fcitx->client_text();
            QVERIFY(m_fcitx->type(QStringLiteral("ggll")));
            QVERIFY2(testenv::wait_until(
                         [&] { return m_fcitx->client_text().size() > before.size(); }, 10000),
                     qPrintable(m_fcitx->client_text()));
            QCOMPARE(m_fcitx->client_text().mid(before.size()), QStringLiteral("一"));
        }
        PanelProcess again;
        QVERIFY2(again.start(), qPrintable(again.error()));
        QVERIFY(testenv::wait_until(
            [&] { return owner_pid(QStringLiteral("org.kde.impanel")) == again.pid(); }, 15000));
        QVERIFY(testenv::wait_until([&] { return m_fcitx->current_ui() == "kimpanel"; }, 10000));
        typing_shows_window_at_the_client(again);
    }
};

QTEST_MAIN(TestE2eFcitx5Panel)
#include "tst_e2e_fcitx5_panel.moc"
