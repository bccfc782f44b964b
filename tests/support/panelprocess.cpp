/*
 * Runs the build's tarnel-panel as a detached daemon for a test. start() makes this process a
 * child subreaper, forks a starter that edits its environment and execs the panel, waits for that
 * starter to end and then for the host service on the session bus, and reads the daemon's pid from
 * a file. stop() depends on that pid: it asks over the bus, waits, and kills when needed.
 */
#include "panelprocess.h"

#include "app/hostservice.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool host_service_up()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(kHostServiceName));
}

bool reaped(pid_t pid, int timeoutMs)
{
    return testenv::wait_until(
        [pid] {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            // ECHILD also counts as done: the pid is no longer a child of ours, so there is
            // nothing left to wait for.
            return r == pid || (r < 0 && errno == ECHILD);
        },
        timeoutMs);
}

} // namespace

bool PanelProcess::install_user_data()
{
    QProcess firstRun;
    firstRun.start(
        testenv::bin_dir() + QStringLiteral("/tarnel-first-run"),
        {QStringLiteral("--from"), testenv::build_dir() + QStringLiteral("/generated/skel")});
    return firstRun.waitForFinished(20000) && firstRun.exitStatus() == QProcess::NormalExit &&
           firstRun.exitCode() == 0;
}

PanelProcess::PanelProcess(const QList<QByteArray> &env) : m_env(env) {}

PanelProcess::~PanelProcess()
{
    stop();
}

bool PanelProcess::start()
{
    // Without subreaper status the daemon the panel detaches would not be our child, and reaped()
    // could not wait for it.
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        m_error = QStringLiteral("cannot adopt the panel's daemon");
        return false;
    }
    const QByteArray program = (testenv::bin_dir() + QStringLiteral("/tarnel-panel")).toLocal8Bit();
    const pid_t starter = ::fork();
    if (starter == 0) {
        for (const QByteArray &entry : qAsConst(m_env)) {
            const int eq = entry.indexOf('=');
            // A bare name removes the variable; "A=b=c" sets A to "b=c", because only the first
            // '=' splits.
            if (eq < 0)
                ::unsetenv(entry.constData());
            else
                ::setenv(entry.left(eq).constData(), entry.mid(eq + 1).constData(), 1);
        }
        ::execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // The starter becomes the panel through exec and ends once it has detached, so reaping it is
    // only the first step.
    if (starter < 0 || !reaped(starter, 15000)) {
        m_error = QStringLiteral("%1 did not start").arg(QString::fromLocal8Bit(program));
        return false;
    }
    if (!testenv::wait_until(host_service_up, 15000)) {
        m_error = QStringLiteral("the panel's host service did not come up; its log:\n") +
                  QString::fromUtf8(testenv::read_file(testenv::data_dir() + "/log.txt"));
        return false;
    }
    m_pid = testenv::read_file(QStringLiteral("/tmp/fcitx-tarnel.pid")).trimmed().toLong();
    if (m_pid <= 0) {
        m_error = QStringLiteral("the panel wrote no pid");
        return false;
    }
    return true;
}

void PanelProcess::stop()
{
    if (m_pid <= 0)
        return;
    const pid_t pid = pid_t(m_pid);
    // Cleared first, so a second stop(), such as the destructor's after an explicit call, does
    // nothing.
    m_pid = 0;
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(
            QLatin1String(kHostServiceName), QLatin1String(kHostObjectPath),
            QLatin1String(kHostInterfaceName), QStringLiteral("slot_dbus_panel_exit")),
        QDBus::Block, 5000);
    if (!reaped(pid, 10000)) {
        ::kill(pid, SIGKILL);
        reaped(pid, 5000);
    }
}
