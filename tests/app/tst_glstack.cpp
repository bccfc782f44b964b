// No OpenGL stack in the panel: showing the translucent candidate window
// must not load Mesa's GLX vendor library, its DRI driver or LLVM (about
// 45 MB, and a leak LeakSanitizer reports), neither in the real panel nor in
// the test programs, while the window keeps its 32-bit visual. A choice the
// user made through QT_XCB_GL_INTEGRATION is kept.
#include "candidate/inputwin.h"
#include "common/xcbgl.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"
#include "xwindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// This name serves as the service name, the interface name of every call_host and the name checked
// by host_service_up.
const char kHostService[] = "com.tarnel.host";

// The libraries an OpenGL integration brings in. The vendor-neutral libGL
// and libGLX are not among them: Qt GUI itself links them, and alone they
// hold no driver.
QStringList gl_stack_in(const QByteArray &maps)
{
    QStringList found;
    for (const QByteArray &line : maps.split('\n')) {
        // Takes the path from the first '/' in a /proc maps line and keeps its file name. For
        // example ".../usr/lib/libGLX_mesa.so.0" gives "libGLX_mesa.so.0".
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        const QString name = path.section('/', -1);
        const bool gl = name.startsWith("libGLX_") || name.startsWith("libEGL_") ||
                        name.endsWith("_dri.so") || name.startsWith("libLLVM") ||
                        name.startsWith("libqxcb-glx") || name.startsWith("libqxcb-egl");
        // Lines without a path are anonymous mappings and are dropped. A library mapped in several
        // segments is listed once.
        if (line.contains('/') && gl && !found.contains(name))
            found << name;
    }
    return found;
}

QByteArray maps_of(const QString &pid)
{
    // Passing "self" reads this test process's own maps.
    return testenv::read_file(QStringLiteral("/proc/%1/maps").arg(pid));
}

// The desktops' Mesa, which the checks below must be able to tell apart:
// without it every process would pass them.
bool mesa_installed()
{
    QProcess ldconfig;
    ldconfig.start(QStringLiteral("/sbin/ldconfig"), {QStringLiteral("-p")});
    // The exit status is not checked. A failed ldconfig prints nothing and so reads as Mesa
    // missing.
    ldconfig.waitForFinished(10000);
    return ldconfig.readAllStandardOutput().contains("libGLX_mesa.so.0");
}

bool host_service_up()
{
    // Asks the bus daemon whether any connection owns the host's name.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(kHostService));
}

void emit_kimpanel(const char *member, const QVariantList &args)
{
    // Sends on the /kimpanel path and interface the panel listens to. send() returns without
    // waiting for the panel.
    QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/kimpanel"),
                                                QStringLiteral("org.kde.kimpanel.inputmethod"),
                                                QLatin1String(member));
    m.setArguments(args);
    QDBusConnection::sessionBus().send(m);
}

QDBusMessage call_host(const char *method, const QVariantList &args = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        QLatin1String(kHostService), "/", QLatin1String(kHostService), QLatin1String(method));
    m.setArguments(args);
    // A blocking call with a 10 s limit. A panel that never answers yields an error message rather
    // than a hang.
    return QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
}

// What fcitx sends for one keystroke with candidates.
void type_one_code()
{
    emit_kimpanel("UpdatePreeditText", {QStringLiteral("ggll"), QString()});
    emit_kimpanel("UpdatePreeditCaret", {4});
    // Two candidates "王" and "五" with labels "1" and "2", in the same argument order
    // InputWin::slot_kim_UpdateLookupTable takes below.
    emit_kimpanel("UpdateLookupTable", {QStringList{"1", "2"}, QStringList{"王", "五"},
                                        QStringList{"", ""}, false, true});
    emit_kimpanel("ShowPreedit", {true});
    emit_kimpanel("ShowLookupTable", {true});
    emit_kimpanel("UpdateSpotLocation", {200, 300});
}

} // namespace

class TestGlStack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As a subreaper, this process adopts orphaned descendants. The panel, left behind when
        // the forked starter exits, can then be reaped by waitpid in the stop guard.
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        QVERIFY2(mesa_installed(), "Mesa's GLX driver (libglx-mesa0, libgl1-mesa-dri) is not "
                                   "installed: nothing here could tell an OpenGL stack apart");
        // The shipped skin, as a user's first session has it.
        QProcess firstRun;
        // Copies the shipped setup from the build's skel directory, so the candidate window loads
        // the shipped skin. It must exit with 0.
        firstRun.start(testenv::bin_dir() + "/tarnel-first-run",
                       {"--from", testenv::build_dir() + "/generated/skel"});
        QVERIFY(firstRun.waitForFinished(20000));
        QCOMPARE(firstRun.exitCode(), 0);
    }

    void switchOff_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("switched");

        // The rows show the rule: an unset or empty variable becomes "none" and returns true,
        // while any non-empty choice is kept and returns false.
        QTest::newRow("unset") << false << QByteArray() << QByteArray("none") << true;
        QTest::newRow("empty, Qt's default") << true << QByteArray() << QByteArray("none") << true;
        QTest::newRow("EGL chosen")
            << true << QByteArray("xcb_egl") << QByteArray("xcb_egl") << false;
        QTest::newRow("off, chosen") << true << QByteArray("none") << QByteArray("none") << false;
    }

    void switchOff()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, switched);

        // The variable is restored before comparing. A failing QCOMPARE returns at once, and the
        // process environment would otherwise carry the row's value into later tests.
        const QByteArray saved = qgetenv(xcbgl::kIntegrationVariable);
        if (set)
            qputenv(xcbgl::kIntegrationVariable, before);
        else
            qunsetenv(xcbgl::kIntegrationVariable);
        const bool result = xcbgl::switch_off_unless_chosen();
        const QByteArray value = qgetenv(xcbgl::kIntegrationVariable);
        qputenv(xcbgl::kIntegrationVariable, saved);
        QCOMPARE(result, switched);
        QCOMPARE(value, after);
    }

    // The test programs start as the panel does (tests/support/programstart.cpp).
    void candidateWindowOfATestProgram()
    {
        Settings::init_const_data_member();
        Settings::slot_restore_default_all_config();
        SysTrayMenu::set_extern_im(false);
        InputWin win;
        win.slot_load_setting_data();
        win.slot_kim_UpdatePreeditText(QStringLiteral("ggll"), QString());
        win.slot_kim_UpdateLookupTable({"1", "2"}, {"王", "五"}, {"", ""}, false, true);
        win.slot_kim_ShowLookupTable(true);
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        const xwindow::Shown shown = xwindow::find(::getpid(), "InputWin");
        QVERIFY(shown.viewable);
        // Depth 32 is the translucent visual. It must survive without any OpenGL integration.
        QCOMPARE(shown.depth, 32);
        QCOMPARE(gl_stack_in(maps_of(QStringLiteral("self"))), QStringList());
    }

    // What the panel starts keeps the user's environment.
    void programsStartedAfterTheApplicationGetTheSessionsEnvironment()
    {
        // The test program's startup leaves "none" in its own environment, as the panel's does.
        QCOMPARE(qgetenv(xcbgl::kIntegrationVariable), QByteArray("none"));
        xcbgl::settle_and_unexport();
        QProcess child;
        child.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("printf %s \"${QT_XCB_GL_INTEGRATION-unset}\"")});
        QVERIFY(child.waitForFinished(10000));
        // The child shell prints "unset" only if the variable is absent from the environment it
        // inherited, not merely empty.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("unset"));
        // Puts back the value this test found, since later test functions run in the same process.
        qputenv(xcbgl::kIntegrationVariable, "none");
    }

    void panel_data()
    {
        QTest::addColumn<QByteArray>("integration"); // QT_XCB_GL_INTEGRATION as the user set it
        QTest::addColumn<bool>("glStack");

        QTest::newRow("as the session starts it") << QByteArray() << false;
        // Also shows that the check sees Mesa when it is loaded.
        QTest::newRow("GLX chosen by the user") << QByteArray("xcb_glx") << true;
    }

    void panel()
    {
        QFETCH(QByteArray, integration);
        QFETCH(bool, glStack);

        const QByteArray program = (testenv::bin_dir() + "/tarnel-panel").toLocal8Bit();
        // The forked child sets the row's environment, then replaces itself with the panel.
        // _exit(127) runs only if execl fails, and skips the parent's Qt cleanup in the child.
        const pid_t starter = ::fork();
        if (starter == 0) {
            if (integration.isEmpty())
                ::unsetenv(xcbgl::kIntegrationVariable);
            else
                ::setenv(xcbgl::kIntegrationVariable, integration.constData(), 1);
            ::execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // waitpid returns only once the exec'd program has exited. The running panel is therefore
        // another process, and its pid is read from the pid file.
        QCOMPARE(::waitpid(starter, &status, 0), starter);
        QVERIFY(testenv::wait_until(host_service_up, 15000));
        const QString pid =
            QString::fromLatin1(testenv::read_file("/tmp/fcitx-tarnel.pid").trimmed());
        QVERIFY(pid.toLong() > 0);
        // Runs on every exit from this function, a failed check included. WNOHANG waitpid returns
        // non-zero once the panel is reaped, or on error, so the wait ends either way.
        auto stop = qScopeGuard([&] {
            call_host("slot_dbus_panel_exit");
            int ignored = 0;
            testenv::wait_until(
                [&] { return ::waitpid(pid_t(pid.toLong()), &ignored, WNOHANG) != 0; }, 10000);
        });

        // After switching to the panel's own input method, it is expected to take the
        // org.kde.impanel name. The wait below checks that.
        QCOMPARE(call_host("slot_dbus_switch_tarnel", {0}).type(), QDBusMessage::ReplyMessage);
        QVERIFY(testenv::wait_until(
            [] {
                return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                    QStringLiteral("org.kde.impanel"));
            },
            10000));
        type_one_code();
        xwindow::Shown shown;
        QVERIFY(testenv::wait_until(
            [&] {
                shown = xwindow::find(pid.toULong(), "InputWin");
                return shown.viewable;
            },
            10000));
        // The window the real panel shows must also keep the 32-bit visual.
        QCOMPARE(shown.depth, 32);
        // A second keystroke, drawn into the window that is shown.
        type_one_code();
        // A blocking round trip on the connection that sent the keystrokes, made before the
        // panel's maps are read.
        QCOMPARE(call_host("slot_dbus_test", {QStringLiteral("x")}).type(),
                 QDBusMessage::ReplyMessage);

        const QStringList loaded = gl_stack_in(maps_of(pid));
        // The GLX row must show libGLX_mesa, proving that gl_stack_in detects Mesa when it is
        // loaded. The session row must show no OpenGL library at all.
        if (glStack)
            QVERIFY2(!loaded.filter(QRegularExpression("^libGLX_mesa\\.so")).isEmpty(),
                     qPrintable(loaded.join(' ')));
        else
            QCOMPARE(loaded, QStringList());
    }
};

QTEST_MAIN(TestGlStack)
#include "tst_glstack.moc"
