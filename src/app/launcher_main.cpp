// tarnel-panel, the command: detaches from the starting terminal and then
// runs the panel program, installed with the program files
// (TARNEL_BIN_TO_PROGRAM, relative to this command's own directory).
//
// The panel could detach itself, but a process forked after Qt and the
// panel's libraries are loaded runs its whole start-up noticeably slower
// than the process that loaded them; this small process forks cheaply and
// the panel starts as a fresh program.
#include "app/detach.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The panel program's path, found from this command's own location (not
// from PATH or argv[0], which the caller controls). False when it does not fit.
bool panel_program_path(char *out, size_t size)
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return false;
    self[n] = '\0';
    char *slash = std::strrchr(self, '/');
    if (!slash)
        return false;
    *slash = '\0';
    const int len = std::snprintf(out, size, "%s/%s/tarnel-panel", self, TARNEL_BIN_TO_PROGRAM);
    return len > 0 && size_t(len) < size;
}

} // namespace

int main(int argc, char *argv[])
{
    detach_from_terminal();

    char program[PATH_MAX];
    if (!panel_program_path(program, sizeof program)) {
        std::perror("can not find the panel program");
        return 1;
    }
    ::setenv(kDetachedEnvVar, "1", 1);
    char *fallbackArgv[] = {program, nullptr};
    ::execv(program, argc > 0 ? argv : fallbackArgv);
    std::fprintf(stderr, "can not start %s: %s\n", program, std::strerror(errno));
    return 1;
}
