// A skin that follows the desktop's light or dark choice, against the real
// xdg-desktop-portal with its GTK backend on the test's private session bus
// (started by D-Bus activation, as in a desktop session), the choice changed
// the way the desktop changes it: gsettings on the session's own dconf. The
// coordinator is the real one, with the shipped "default" and "dark" skins.
// The real tarnel-panel is checked by what the X server shows of its toolbar.
// Where no portal answers, or one that never replies, the panel keeps the
// chosen skin, logs once and never waits.
#include "app/colorschemeportal.h"
#include "app/mainprogram.h"
#include "candidate/inputwin.h"
#include "fcitxstandin.h"
#include "panelprocess.h"
#include "settings/settings.h"
#include "skin/skinchoice.h"
#include "testenv.h"
#include "toolbar/toolbarwin.h"
#include "xwindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ColorScheme)

namespace {

const char *const kPortalProgram = "/usr/libexec/xdg-desktop-portal";
const char *const kGtkPortalProgram = "/usr/libexec/xdg-desktop-portal-gtk";
// What the issue asks of a live switch.
constexpr int kSwitchWithinMs = 1000;
// The first read D-Bus activates the portal, its GTK backend and dconf.
constexpr int kActivationMs = 20000;

// The desktop's own switch ("default", "prefer-dark" or "prefer-light").
bool set_desktop_scheme(const QString &value)
{
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"),
                    {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                     QStringLiteral("color-scheme"), value});
    if (!gsettings.waitForFinished(20000) || gsettings.exitStatus() != QProcess::NormalExit ||
        gsettings.exitCode() != 0) {
        qWarning() << "gsettings failed:" << gsettings.readAllStandardError();
        return false;
    }
    return true;
}

ToolbarWin *toolbar_win()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *toolbar = qobject_cast<ToolbarWin *>(w))
            return toolbar;
    return nullptr;
}

// The mean grey (0 black to 255 white) of what the X server shows of a
// window: the shipped "dark" toolbar is near black, "default" near white.
int shown_grey(xwindow::WindowId win)
{
    const QRect rect = xwindow::device_rect(win);
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
                             .toImage();
    if (shown.isNull())
        return -1;
    qint64 sum = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            sum += qGray(shown.pixel(x, y));
    return int(sum / (qint64(shown.width()) * shown.height()));
}

int lines_matching(const testenv::MessageCapture &log, const QString &text)
{
    int n = 0;
    for (const QString &line : log.lines(QtInfoMsg))
        n += line.contains(text) ? 1 : 0;
    return n;
}

// A bus of the test's own with nothing to activate: a session without any
// portal.
class EmptyBus
{
public:
    EmptyBus()
    {
        const QString dir = testenv::scratch_dir();
        const QString config = dir + QStringLiteral("/empty-bus.conf");
        testenv::write_file(
            config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                    "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                    "<busconfig><type>session</type><listen>unix:tmpdir=" +
                        dir.toUtf8() +
                        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                        "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(10000) &&
            testenv::wait_until([&] { return m_daemon.canReadLine(); }, 10000))
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~EmptyBus()
    {
        for (const QString &name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    QDBusConnection connect(const QString &name)
    {
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace

// The portal's Settings interface as its documentation gives it, for the
// cases Debian's portal cannot show: one that never answers, and a newer one
// that has ReadOne.
class StandInPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Empty: never answers.
    QVariant answer;

public slots:
    QDBusVariant ReadOne(const QString &, const QString &, const QDBusMessage &call)
    {
        if (!answer.isValid())
            call.setDelayedReply(true);
        return QDBusVariant(answer);
    }
};

class TestColorSchemePortal : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainProgram> m_main;

    InputWin *input_win() const { return m_main->input_win(); }

private slots:
    void initTestCase()
    {
        // The test proves the real portal: without it, it fails.
        QVERIFY2(QFileInfo::exists(QLatin1String(kPortalProgram)) &&
                     QFileInfo::exists(QLatin1String(kGtkPortalProgram)),
                 "xdg-desktop-portal and xdg-desktop-portal-gtk are not installed "
                 "(scripts/install-deps.sh installs them)");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty(),
                 "gsettings is not installed (libglib2.0-bin)");
        QVERIFY(PanelProcess::install_user_data());
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        // A new user: no config.ini before, so the skin follows the desktop.
        QCOMPARE(Settings::get_cur_skin_id(), follow_desktop_skin_id());
    }

    void cleanup()
    {
        m_main.reset();
        DesktopColorScheme::set(ColorScheme::NoPreference);
    }

    void follows_the_desktop_live()
    {
        QVERIFY(set_desktop_scheme(QStringLiteral("prefer-dark")));
        m_main = std::make_unique<MainProgram>();
        ToolbarWin *toolbar = toolbar_win();
        QVERIFY(toolbar);
        // Read at start: the portal is activated by the panel's first call.
        QTRY_COMPARE_WITH_TIMEOUT(input_win()->cur_skin_id(), QStringLiteral("dark"),
                                  kActivationMs);
        QCOMPARE(toolbar->cur_skin_id(), QStringLiteral("dark"));

        // Switched live, both ways, each within a second of the desktop's
        // switch.
        QVERIFY(set_desktop_scheme(QStringLiteral("prefer-light")));
        QTRY_COMPARE_WITH_TIMEOUT(input_win()->cur_skin_id(), QStringLiteral("default"),
                                  kSwitchWithinMs);
        QCOMPARE(toolbar->cur_skin_id(), QStringLiteral("default"));
        QVERIFY(set_desktop_scheme(QStringLiteral("prefer-dark")));
        QTRY_COMPARE_WITH_TIMEOUT(input_win()->cur_skin_id(), QStringLiteral("dark"),
                                  kSwitchWithinMs);
        QCOMPARE(toolbar->cur_skin_id(), QStringLiteral("dark"));
        // A desktop that states no preference is a light one.
        QVERIFY(set_desktop_scheme(QStringLiteral("default")));
        QTRY_COMPARE_WITH_TIMEOUT(input_win()->cur_skin_id(), QStringLiteral("default"),
                                  kSwitchWithinMs);
        QCOMPARE(toolbar->cur_skin_id(), QStringLiteral("default"));
    }

    void chosen_skin_stays_when_the_desktop_switches()
    {
        QVERIFY(set_desktop_scheme(QStringLiteral("prefer-light")));
        m_main = std::make_unique<MainProgram>();
        ToolbarWin *toolbar = toolbar_win();
        QVERIFY(toolbar);
        QTRY_COMPARE_WITH_TIMEOUT(DesktopColorScheme::current(), ColorScheme::PreferLight,
                                  kActivationMs);
        Settings::set_cur_skin_id(QStringLiteral("default"));
        Settings::save_cur_skin_id_to_file();

        QVERIFY(set_desktop_scheme(QStringLiteral("prefer-dark")));
        QTRY_COMPARE_WITH_TIMEOUT(DesktopColorScheme::current(), ColorScheme::PreferDark,
                                  kSwitchWithinMs);
        QCOMPARE(input_win()->cur_skin_id(), QStringLiteral("default"));
        QCOMPARE(toolbar->cur_skin_id(), QStringLiteral("default"));

        // Choosing to follow takes the desktop's choice at once.
        Settings::set_cur_skin_id(follow_desktop_skin_id());
        Settings::save_cur_skin_id_to_file();
        QCOMPARE(input_win()->cur_skin_id(), QStringLiteral("dark"));
        QCOMPARE(toolbar->cur_skin_id(), QStringLiteral("dark"));
    }

    // The real binary, as a desktop session starts it, on the same portal.
    void real_panel_turns_dark_and_back()
    {
        QVERIFY(set_desktop_scheme(QStringLiteral("default")));
        FcitxStandIn engine(QStringLiteral("engine"));
        QVERIFY(engine.is_connected());
        PanelProcess panel;
        QVERIFY2(panel.start(), qPrintable(panel.error()));
        // The engine becomes the input method: the toolbar shows.
        QCOMPARE(engine.call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(testenv::wait_until(
            [&] { return !engine.name_owner(QStringLiteral("org.kde.impanel")).isEmpty(); },
            10000));
        QVERIFY(engine.emit_kimpanel(QStringLiteral("UpdateProperty"),
                                     {QStringLiteral("/Fcitx/im:青禾五笔:tarnel:青禾五笔")}));
        xwindow::Shown toolbar;
        QVERIFY(testenv::wait_until(
            [&] { return (toolbar = xwindow::find(ulong(panel.pid()), "IndicateWin")).viewable; },
            10000));
        // The panel asked the portal at start (activating it), subscribed
        // before that, and shows the light skin of a desktop without a
        // preference.
        QVERIFY(testenv::wait_until(
            [&] {
                return !engine.name_owner(QStringLiteral("org.freedesktop.portal.Desktop"))
                            .isEmpty();
            },
            kActivationMs));
        QVERIFY2(testenv::wait_until([&] { return shown_grey(toolbar.id) > 128; }, 5000),
                 qPrintable(QString::number(shown_grey(toolbar.id))));

        QVERIFY(set_desktop_scheme(QStringLiteral("prefer-dark")));
        QVERIFY2(testenv::wait_until([&] { return shown_grey(toolbar.id) < 128; }, kSwitchWithinMs),
                 qPrintable(QString::number(shown_grey(toolbar.id))));
        QVERIFY(set_desktop_scheme(QStringLiteral("prefer-light")));
        QVERIFY2(testenv::wait_until([&] { return shown_grey(toolbar.id) > 128; }, kSwitchWithinMs),
                 qPrintable(QString::number(shown_grey(toolbar.id))));
        panel.stop();
    }

    // A session without any portal: the call fails, the preference stays
    // "none" (light when following), nothing is reloaded, one line is logged.
    void no_portal_keeps_the_chosen_skin()
    {
        EmptyBus bus;
        QDBusConnection connection = bus.connect(QStringLiteral("no-portal"));
        QVERIFY2(connection.isConnected(), "the test's own bus did not start");
        testenv::MessageCapture log;
        ColorSchemePortal portal(connection);
        QSignalSpy load(&portal, &ColorSchemePortal::signal_load_skin);
        portal.start();
        QVERIFY(testenv::wait_until(
            [&] { return lines_matching(log, QStringLiteral("gives no color scheme")) > 0; }));
        QVERIFY(lines_matching(log, QStringLiteral("ServiceUnknown")) == 1);
        QCOMPARE(DesktopColorScheme::current(), ColorScheme::NoPreference);
        QCOMPARE(DesktopColorScheme::skin_for(follow_desktop_skin_id()), QStringLiteral("default"));
        QCOMPARE(DesktopColorScheme::skin_for(QStringLiteral("dark")), QStringLiteral("dark"));
        QCOMPARE(load.count(), 0);
        QVERIFY(log.problems().isEmpty());
    }

    // Portals that Debian's cannot stand for: one that never answers (the
    // event loop goes on, the failure is logged once when the call times
    // out), and a newer one that answers ReadOne with the bare value.
    void stand_in_portal_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<int>("loads");
        QTest::newRow("never answers") << QVariant() << ColorScheme::NoPreference << 0;
        QTest::newRow("ReadOne, dark") << QVariant(1u) << ColorScheme::PreferDark << 1;
    }

    void stand_in_portal()
    {
        QFETCH(QVariant, answer);
        QFETCH(ColorScheme, scheme);
        QFETCH(int, loads);

        EmptyBus bus;
        QDBusConnection service = bus.connect(QStringLiteral("stand-in"));
        QVERIFY2(service.isConnected(), "the test's own bus did not start");
        StandInPortal standIn;
        standIn.answer = answer;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &standIn,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        testenv::MessageCapture log;
        ColorSchemePortal portal(bus.connect(QStringLiteral("client")), nullptr, 300);
        QSignalSpy load(&portal, &ColorSchemePortal::signal_load_skin);
        portal.start();
        // start() returned before any answer or time-out: it never waits.
        QCOMPARE(lines_matching(log, QStringLiteral("gives no color scheme")), 0);
        const QString outcome = answer.isValid() ? QStringLiteral("desktop color scheme:")
                                                 : QStringLiteral("gives no color scheme");
        QVERIFY(testenv::wait_until([&] { return lines_matching(log, outcome) > 0; }));
        QCOMPARE(lines_matching(log, QStringLiteral("gives no color scheme")),
                 answer.isValid() ? 0 : 1);
        QCOMPARE(DesktopColorScheme::current(), scheme);
        QCOMPARE(load.count(), loads);
        if (loads)
            QCOMPARE(load.at(0).at(0).toString(), follow_desktop_skin_id());
    }
};

QTEST_MAIN(TestColorSchemePortal)
#include "tst_colorscheme_portal.moc"
