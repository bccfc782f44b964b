// Starts the real tarnel-panel binary: detaching, the single-instance lock,
// logging and an orderly exit through the host service.
#include "app/hostservice.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Launch
{
    int topStatus = -1; // exit status of the process the shell started
    QByteArray stderrText;
};

// fork/exec the panel with stderr captured; returns once the started process
// (not the daemon) has exited.
Launch launch_panel(bool waitForStderr = true)
{
    Launch result;
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return result;
    const QByteArray program = (testenv::bin_dir() + QStringLiteral("/tarnel-panel")).toLocal8Bit();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errPipe[1], 2);
        ::execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(errPipe[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.topStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A running daemon keeps the write end open; only a daemon that gives up
    // closes it, and then everything it said has arrived.
    ::fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    if (waitForStderr)
        testenv::wait_until(
            [&] {
                char buf[512];
                const ssize_t n = ::read(errPipe[0], buf, sizeof buf);
                if (n > 0)
                    result.stderrText.append(buf, int(n));
                return n == 0; // every writer gone
            },
            3000);
    ::close(errPipe[0]);
    return result;
}

// We are the subreaper, so detached daemons become our children: this reaps
// one of them and reports its exit status, or -1 when none ends in time.
int reap_daemon(pid_t pid, int timeoutMs)
{
    int status = 0;
    int exitStatus = -1;
    testenv::wait_until(
        [&] {
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r > 0) {
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            }
            return false;
        },
        timeoutMs);
    return exitStatus;
}

// Whether a process other than `except` still has this one as its parent,
// a zombie not yet reaped included.
bool has_child_other_than(pid_t except)
{
    const QString self = QString::number(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = pid_t(entry.toLong(&isPid));
        if (!isPid || pid == except)
            continue;
        // "pid (comm) state ppid ...": comm may hold spaces and parentheses.
        const QByteArray stat = testenv::read_file(QStringLiteral("/proc/%1/stat").arg(entry));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self.toLatin1())
            return true;
    }
    return false;
}

// The exit status of a daemon that gave up at start (launch_panel has seen
// its stderr close), or kReapedByKernel: the middle process of the double
// fork ignores SIGCHLD while it forks, so a daemon that ends before the
// middle one has gone is reaped by the kernel and never becomes ours.
constexpr int kReapedByKernel = -2;
int given_up_daemon_status(pid_t keepRunning)
{
    int exitStatus = -1;
    testenv::wait_until(
        [&] {
            int status = 0;
            const pid_t r = ::waitpid(-1, &status, WNOHANG);
            if (r > 0 && r != keepRunning)
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else if (r <= 0 && !has_child_other_than(keepRunning))
                exitStatus = kReapedByKernel;
            return exitStatus != -1;
        },
        5000);
    return exitStatus;
}

bool host_service_up()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(kHostServiceName));
}

pid_t pid_from_lock_file()
{
    return pid_t(testenv::read_file(QStringLiteral("/tmp/fcitx-tarnel.pid")).trimmed().toLong());
}

} // namespace

class TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0); }

    void single_instance_and_orderly_exit()
    {
        // First start: the started process returns at once with status 0
        // while the daemon it forked keeps running.
        const Launch first = launch_panel(false);
        QCOMPARE(first.topStatus, 0);
        QVERIFY(testenv::wait_until(host_service_up, 10000));
        const pid_t daemon = pid_from_lock_file();
        QVERIFY(daemon > 0);
        QVERIFY(::kill(daemon, 0) == 0);
        QCOMPARE(QFileInfo(QStringLiteral("/tmp/fcitx-tarnel.pid")).permissions() &
                     QFileDevice::WriteOther,
                 QFileDevice::WriteOther);

        // Second start: refused with the system error text and status 1.
        const Launch second = launch_panel();
        QCOMPARE(second.topStatus, 0);
        QVERIFY2(second.stderrText.startsWith("app is running!: "), second.stderrText.constData());
        const int secondDaemonStatus = given_up_daemon_status(daemon);
        QVERIFY2(secondDaemonStatus == 1 || secondDaemonStatus == kReapedByKernel,
                 qPrintable(QString::number(secondDaemonStatus)));

        // The first panel is unaffected and still answers.
        QVERIFY(::kill(daemon, 0) == 0);
        QDBusInterface host{QLatin1String(kHostServiceName), QLatin1String(kHostObjectPath),
                            QLatin1String(kHostInterfaceName)};
        QDBusReply<QString> echo =
            host.call(QStringLiteral("slot_dbus_test"), QStringLiteral("abc"));
        QVERIFY2(echo.isValid(), qPrintable(echo.error().message()));
        QCOMPARE(echo.value(), QStringLiteral("abc"));

        // The engine's exit request ends the daemon normally.
        host.call(QStringLiteral("slot_dbus_panel_exit"));
        QCOMPARE(reap_daemon(daemon, 10000), 0);
        QVERIFY(!host_service_up());

        const QByteArray log = testenv::read_file(testenv::data_dir() + QStringLiteral("/log.txt"));
        QVERIFY(log.startsWith('\n'));
        QVERIFY(log.contains("[Debug]"));
        QVERIFY(log.contains("Tarnel quit!"));
    }

    void sigterm_also_exits_normally()
    {
        QCOMPARE(launch_panel(false).topStatus, 0);
        QVERIFY(testenv::wait_until(host_service_up, 10000));
        const pid_t daemon = pid_from_lock_file();
        QVERIFY(::kill(daemon, SIGTERM) == 0);
        QCOMPARE(reap_daemon(daemon, 10000), 0);
    }

    void lock_file_symlink_is_not_followed()
    {
        // A link planted at the lock path must not be followed: the panel
        // refuses to start rather than write through it.
        const QString lockPath = QStringLiteral("/tmp/fcitx-tarnel.pid");
        const QString backup = testenv::scratch_dir() + QStringLiteral("/lock.backup");
        QFile::remove(backup);
        const bool hadLock = QFile::exists(lockPath);
        if (hadLock)
            QVERIFY(QFile::rename(lockPath, backup));
        const QString target = testenv::scratch_dir() + QStringLiteral("/victim");
        QVERIFY(testenv::write_file(target, "precious"));
        QVERIFY(QFile::link(target, lockPath));

        const Launch run = launch_panel();
        QFile::remove(lockPath);
        if (hadLock)
            QFile::rename(backup, lockPath);

        QVERIFY2(run.stderrText.startsWith("can not open /tmp/fcitx-tarnel.pid: "),
                 run.stderrText.constData());
        QCOMPARE(testenv::read_file(target), QByteArray("precious"));
        const int daemonStatus = given_up_daemon_status(0);
        QVERIFY2(daemonStatus == 1 || daemonStatus == kReapedByKernel,
                 qPrintable(QString::number(daemonStatus)));
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
