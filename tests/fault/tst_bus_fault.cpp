// The panel's peers going away under it: fcitx killed and started again
// while the panel runs, and the session bus itself disappearing.
#include "app/hostservice.h"
#include "app/mainprogram.h"
#include "fcitx/kimagent.h"
#include "fcitxsession.h"
#include "fcitxstandin.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// User plus system CPU time of a process in clock ticks, -1 when it is gone.
long cpu_ticks(pid_t pid)
{
    const QByteArray stat = testenv::read_file(QStringLiteral("/proc/%1/stat").arg(pid));
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> f = stat.mid(close + 2).split(' ');
    // Fields after the name: state is [0], utime [11], stime [12].
    if (f.size() < 13 || f[0] == "Z")
        return -1;
    return f[11].toLong() + f[12].toLong();
}

bool alive(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
        return false; // reaped: it was our child (we are the subreaper)
    return ::kill(pid, 0) == 0 && cpu_ticks(pid) >= 0;
}

} // namespace

class TestBusFault : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
    }

    // fcitx dies and a new one starts: the panel keeps answering on the bus
    // and, when the engine switches to it again, registers with the new fcitx,
    // which sends it its state.
    void fcitx_killed_and_restarted()
    {
        if (!FcitxSession::available())
            QSKIP("fcitx 4, xterm or xdotool not installed");
        auto fcitx = std::make_unique<FcitxSession>();
        QVERIFY2(fcitx->start(), qPrintable(fcitx->error()));
        MainProgram main(nullptr);
        FcitxStandIn engine(QStringLiteral("engine"));
        QSignalSpy props(main.kim_agent(), &KimAgent::signal_RegisterProperties);
        QCOMPARE(engine.call_host("slot_dbus_switch_tarnel", {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY2(testenv::wait_until([&] { return !props.isEmpty(); }, 15000),
                 qPrintable(fcitx->fcitx_log()));

        const pid_t fcitxPid = pid_t(
            testenv::read_file(fcitx->dir() + QStringLiteral("/fcitx.pid")).trimmed().toLong());
        QVERIFY(fcitxPid > 0);
        QVERIFY(::kill(fcitxPid, SIGKILL) == 0);
        QVERIFY(testenv::wait_until([&] { return !alive(fcitxPid); }, 10000));
        const QString test = QStringLiteral("still here");
        QCOMPARE(engine.call_host("slot_dbus_test", {test}).arguments().value(0).toString(),
                 main.slot_dbus_test(test));
        fcitx->stop();
        fcitx.reset();

        fcitx = std::make_unique<FcitxSession>();
        QVERIFY2(fcitx->start(), qPrintable(fcitx->error()));
        props.clear();
        engine.clear_received();
        // The engine comes up in the new fcitx: another input method was
        // active meanwhile, then the engine again.
        QCOMPARE(engine.call_host("slot_dbus_switch_tarnel", {1}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(engine.call_host("slot_dbus_switch_tarnel", {0}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(engine.wait_for_signal("PanelCreated2", 1, 10000));
        QCOMPARE(engine.name_owner(QStringLiteral("org.kde.impanel")),
                 QDBusConnection(QStringLiteral("kimpanel_bus")).baseService());
        QVERIFY2(testenv::wait_until([&] { return !props.isEmpty(); }, 15000),
                 qPrintable(fcitx->fcitx_log()));
    }

    // The session bus goes away under the real panel: it must either exit or
    // go on idling, never spin. Its CPU time is measured while the test waits
    // (for its exit, bounded) and must stay well below the time waited.
    void session_bus_gone()
    {
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"),
                  {"--session", "--nofork", "--print-address=1", "--nopidfile"});
        QVERIFY(bus.waitForStarted());
        QByteArray address;
        QVERIFY(testenv::wait_until(
            [&] {
                bus.waitForReadyRead(20);
                address += bus.readAllStandardOutput();
                return address.contains('\n');
            },
            10000));
        address = address.trimmed();

        QProcess launcher;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(address));
        launcher.setProcessEnvironment(env);
        launcher.start(testenv::bin_dir() + QStringLiteral("/tarnel-panel"), QStringList());
        QVERIFY(launcher.waitForFinished(10000)); // the daemon detaches

        QDBusConnection probe =
            QDBusConnection::connectToBus(QString::fromLocal8Bit(address), QStringLiteral("probe"));
        QVERIFY(probe.isConnected());
        QVERIFY(testenv::wait_until(
            [&] {
                return probe.interface()
                    ->isServiceRegistered(QLatin1String(kHostServiceName))
                    .value();
            },
            10000));
        const pid_t panel =
            pid_t(probe.interface()->servicePid(QLatin1String(kHostServiceName)).value());
        QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
        QVERIFY(panel > 0 && alive(panel));

        bus.kill();
        QVERIFY(bus.waitForFinished(5000));

        const long ticks0 = cpu_ticks(panel);
        QElapsedTimer waited;
        waited.start();
        const bool exited = testenv::wait_until([&] { return !alive(panel); }, 2500);
        const double seconds = waited.elapsed() / 1000.0;
        const long ticks1 = cpu_ticks(panel);
        if (!exited) {
            const double cpu = double(ticks1 - ticks0) / double(::sysconf(_SC_CLK_TCK));
            qInfo() << "panel still running after the bus went away; CPU" << cpu << "s in"
                    << seconds << "s";
            QVERIFY2(cpu < 0.5 * seconds, "the panel spins without its bus");
            // And it still ends on request.
            ::kill(panel, SIGTERM);
            QVERIFY(testenv::wait_until([&] { return !alive(panel); }, 10000));
        } else {
            qInfo() << "panel exited after the bus went away";
        }
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tarnel_init_resources();
    TestBusFault test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bus_fault.moc"
