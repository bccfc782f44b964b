// The real panel binary leaves promptly when the engine asks it to, even
// though its display monitor thread sits waiting for X events.
#include "app/hostservice.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool host_service_up()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(kHostServiceName));
}

QByteArray panel_log()
{
    return testenv::read_file(testenv::data_dir() + QStringLiteral("/log.txt"));
}

} // namespace

class TestX11EventMonitorExit : public QObject
{
    Q_OBJECT

private slots:
    // Makes this test adopt orphaned descendants, so the panel process that outlives its starter
    // becomes a child here and waitpid on it later can both observe and reap its end.
    void initTestCase() { QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0); }

    void panel_exit_ends_the_process_within_a_second()
    {
        const QByteArray program =
            (testenv::bin_dir() + QStringLiteral("/tarnel-panel")).toLocal8Bit();
        const pid_t starter = ::fork();
        if (starter == 0) {
            ::execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // Blocks until the started program itself ends; the process that stays running is found
        // afterwards through the pid file, not through this pid.
        QCOMPARE(::waitpid(starter, &status, 0), starter);
        // A registered host service name shows the staying process is up before its pid file is
        // read.
        QVERIFY(testenv::wait_until(host_service_up, 10000));
        const pid_t daemon =
            pid_t(testenv::read_file(QStringLiteral("/tmp/fcitx-tarnel.pid")).trimmed().toLong());
        QVERIFY(daemon > 0);
        // The monitor thread is blocked in the record extension by now.
        QVERIFY2(testenv::wait_until(
                     [] { return panel_log().contains("x11 event monitor is recording"); }, 10000),
                 panel_log().constData());

        QDBusInterface host{QLatin1String(kHostServiceName), QLatin1String(kHostObjectPath),
                            QLatin1String(kHostInterfaceName)};
        QElapsedTimer clock;
        clock.start();
        const QDBusMessage reply = host.call(QStringLiteral("slot_dbus_panel_exit"));
        // A method reply rather than an error confirms the panel answered the exit request before
        // the timing starts to matter.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        int exitStatus = -1;
        // Polls with WNOHANG so a panel that never exits costs at most the one-second budget
        // instead of blocking the test.
        testenv::wait_until(
            [&] {
                int s = 0;
                if (::waitpid(daemon, &s, WNOHANG) == daemon) {
                    // A signal death maps above 128, so a SIGTERM (15) gives 143 and fails the
                    // later comparison with 0.
                    exitStatus = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
                    return true;
                }
                return false;
            },
            1000);
        const qint64 elapsed = clock.elapsed();
        // Kills a panel still running after the budget so it does not outlive the test.
        if (exitStatus == -1)
            ::kill(daemon, SIGKILL);
        QVERIFY2(exitStatus != -1,
                 qPrintable(QStringLiteral("still running after %1 ms").arg(elapsed)));
        QCOMPARE(exitStatus, 0);
        QVERIFY(panel_log().contains("Tarnel quit!"));
    }
};

QTEST_GUILESS_MAIN(TestX11EventMonitorExit)
#include "tst_x11eventmonitor_exit.moc"
