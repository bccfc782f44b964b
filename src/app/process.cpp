/*
 * Handles process-level start and stop: detaching from the terminal, a machine-wide
 * single-instance lock, and turning SIGTERM into a normal event-loop exit. The SIGTERM path is a
 * self-pipe: the handler writes a byte to s_termPipe and a QSocketNotifier on the read end quits
 * the loop. quit_event_loop_on_sigterm needs qApp to exist already.
 */
#include "app/process.h"

#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

void detach_from_terminal()
{
    char cwd[1024];
    const bool haveCwd = ::getcwd(cwd, sizeof cwd) != nullptr;

    pid_t pid = ::fork();
    if (pid < 0) {
        qWarning("first fork failed: %s", std::strerror(errno));
    } else if (pid > 0) {
        int status = 0;
        // Retry a wait interrupted by a signal, so the starting process exits only after the
        // intermediate child has.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }

    ::setsid();
    // These are ignored only across the second fork; previous keeps the old dispositions, and the
    // loop at the end restores them.
    static const int kSignals[] = {SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGTTOU, SIGTTIN, SIGCHLD};
    constexpr int kCount = int(sizeof kSignals / sizeof kSignals[0]);
    struct sigaction previous[kCount];
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < kCount; ++i)
        ::sigaction(kSignals[i], &ignore, &previous[i]);

    pid = ::fork();
    if (pid < 0)
        qWarning("second fork failed: %s", std::strerror(errno));
    else if (pid > 0)
        ::_exit(0);

    if (haveCwd && ::chdir(cwd) != 0)
        qWarning("chdir to %s failed: %s", cwd, std::strerror(errno));
    for (int i = 0; i < kCount; ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
}

InstanceLockResult acquire_instance_lock(const char *path, int *errnoOut)
{
    // The lock file sits in the shared /tmp: refuse to follow a symlink that
    // somebody planted there, and change the mode through the descriptor.
    const int fd = ::open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errnoOut)
            *errnoOut = errno;
        return InstanceLockResult::OpenFailed;
    }
    // Other users must still be able to open it to find it locked.
    (void)::fchmod(fd, 0666);

    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    // F_SETLK does not block, and l_len 0 covers the whole file at any length, so a second
    // instance fails here at once.
    if (::fcntl(fd, F_SETLK, &lock) < 0) {
        if (errnoOut)
            *errnoOut = errno;
        ::close(fd);
        return InstanceLockResult::AlreadyLocked;
    }

    // Truncate first so a shorter pid does not leave old digits behind: "99\n" written over
    // "123456\n" would read "99\n456\n".
    if (::ftruncate(fd, 0) == 0) {
        char text[32];
        const int n = std::snprintf(text, sizeof text, "%ld\n", long(::getpid()));
        if (::write(fd, text, size_t(n)) != n) {
            // The lock is what matters; the pid is only informative.
        }
    }
    // Closing any descriptor of this file would drop the fcntl lock.
    return InstanceLockResult::Acquired; // fd deliberately kept open
}

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {
int s_termPipe[2] = {-1, -1};

void on_sigterm(int)
{
    const char byte = 1;
    // Only write is called here, and errno is restored so the interrupted code sees its own value.
    const int saved = errno;
    (void)!::write(s_termPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

void quit_event_loop_on_sigterm()
{
    if (s_termPipe[0] >= 0 || ::pipe2(s_termPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(s_termPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char buf[16];
        // The pipe is non-blocking: drain it until read fails, so several signals end in one quit.
        while (::read(s_termPipe[0], buf, sizeof buf) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_sigterm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}
