// run.sh's headless session as a user meets it: started from a built tree by
// scripts/start-panel.sh, it plays the demo with a real fcitx 4 up to the
// screenshot; then one Ctrl+C (SIGINT to the terminal's process group) or a
// SIGTERM to the script ends the script and every process it started, the
// daemonised panel and fcitx included, within seconds.
//
// The test process is a child subreaper, so whatever the session starts and
// orphans (the panel detaches, fcitx daemonises) stays below it and can be
// counted.
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every living process below `ancestor`, read from /proc. Zombies the test
// adopted are reaped first, so that only processes still running count.
QSet<pid_t> descendants(pid_t ancestor)
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    QHash<pid_t, pid_t> parentOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: comm may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 2 || rest.at(0) == "Z")
            continue;
        parentOf.insert(pid, rest.at(1).toInt());
    }
    QSet<pid_t> below;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        for (pid_t p = it.value(); p > 1; p = parentOf.value(p, 0)) {
            if (p == ancestor) {
                below.insert(it.key());
                break;
            }
        }
    }
    return below;
}

QString describe(const QSet<pid_t> &pids)
{
    QStringList lines;
    for (pid_t pid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        cmdline.open(QIODevice::ReadOnly);
        lines << QStringLiteral("%1 %2").arg(pid).arg(
            QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' ')));
    }
    return lines.join(QStringLiteral("; "));
}

// Whatever a failed check leaves running is killed when the row ends, so
// that it cannot hold the panel's lock or the test's output.
struct KillLeftovers
{
    ~KillLeftovers()
    {
        for (pid_t p : descendants(::getpid()))
            ::kill(p, SIGKILL);
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
};

} // namespace

class TestHeadlessSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0); }

    void one_signal_stops_everything_data()
    {
        QTest::addColumn<bool>("wholeGroup");
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("Ctrl+C in the terminal") << true << int(SIGINT);
        QTest::newRow("SIGTERM to the script") << false << int(SIGTERM);
    }
    void one_signal_stops_everything()
    {
        QFETCH(bool, wholeGroup);
        QFETCH(int, signalNumber);
        // Files of this row alone: a stale "Press Ctrl+C" must not count.
        const QString row = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '));
        const QString out = testenv::scratch_dir() + QStringLiteral("/%1.out").arg(row);
        const QString shot = testenv::scratch_dir() + QStringLiteral("/%1.png").arg(row);
        const QByteArray script =
            (testenv::source_dir() + QStringLiteral("/scripts/start-panel.sh")).toLocal8Bit();
        const QByteArray build = testenv::build_dir().toLocal8Bit();
        const QByteArray outPath = out.toLocal8Bit();
        ::setenv("TARNEL_HEADLESS", "1", 1);
        ::setenv("TARNEL_DEMO_SCREENSHOT", shot.toLocal8Bit().constData(), 1);

        KillLeftovers guard;
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // Its own process group, as a shell gives a foreground job, and
            // the default reaction to Ctrl+C: the runner started this test
            // in the background, which ignores SIGINT, and a shell started
            // with SIGINT ignored can never trap it.
            ::setpgid(0, 0);
            ::signal(SIGINT, SIG_DFL);
            const int fd = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            ::execl(script.constData(), script.constData(), build.constData(), nullptr);
            ::_exit(127);
        }
        ::setpgid(pid, pid);
        int status = 0;
        auto reaped = [&] { return ::waitpid(pid, &status, WNOHANG) == pid; };
        const bool ready = testenv::wait_until(
            [&] { return testenv::read_file(out).contains("Press Ctrl+C") || reaped(); }, 120000);
        const QByteArray output = testenv::read_file(out);
        QVERIFY2(ready && output.contains("Press Ctrl+C"), output.constData());
        QVERIFY2(QFile::exists(shot),
                 qPrintable(QDir(testenv::scratch_dir()).entryList().join(QLatin1Char(' '))));
        const QSet<pid_t> started = descendants(::getpid());
        QVERIFY2(started.size() >= 4, qPrintable(describe(started))); // script, X, bus, panel

        QCOMPARE(::kill(wholeGroup ? -pid : pid, signalNumber), 0);
        QVERIFY2(testenv::wait_until(reaped, 5000), testenv::read_file(out).constData());
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signalNumber,
                 qPrintable(QStringLiteral("status %1").arg(status)));
        QSet<pid_t> left;
        testenv::wait_until(
            [&] {
                left = descendants(::getpid());
                return left.isEmpty();
            },
            5000);
        for (pid_t p : left)
            ::kill(p, SIGKILL);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("still running: ") + describe(left)));
    }
};

QTEST_GUILESS_MAIN(TestHeadlessSession)
#include "tst_headless_session.moc"
