/*
 * Detaches with a double fork. The original process waits for the first child and exits; the child
 * starts a new session and forks again, and that child exits too. The grandchild restores the
 * working directory and the signal dispositions saved before the second fork.
 */
#include "app/detach.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Detaching runs before any log file is open and, in the launcher, without
// Qt: warnings go to the standard error, as Qt's own default would print them.
void warn(const char *format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace

void detach_from_terminal()
{
    char cwd[1024];
    const bool haveCwd = ::getcwd(cwd, sizeof cwd) != nullptr;

    pid_t pid = ::fork();
    if (pid < 0) {
        warn("first fork failed: %s", std::strerror(errno));
    } else if (pid > 0) {
        int status = 0;
        // Retries waitpid on EINTR, so the original process exits only after the first child has.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }

    ::setsid();
    // These signals stay ignored from before the second fork until previous is restored at the
    // end. If the first fork failed, this runs in the original process.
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
        warn("second fork failed: %s", std::strerror(errno));
    else if (pid > 0)
        ::_exit(0);

    // The directory was read before any fork. If getcwd failed, e.g. on a path longer than the
    // 1024-byte buffer, the directory is left unchanged.
    if (haveCwd && ::chdir(cwd) != 0)
        warn("chdir to %s failed: %s", cwd, std::strerror(errno));
    for (int i = 0; i < kCount; ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
}
