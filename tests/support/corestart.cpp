// Linked into every core test (see tarnel_add_test): runs before its main()
// and gives the program a world of its own without isolate.sh, which a core
// test does not need: a fresh HOME (with the panel's data directory), XDG
// directories and TMPDIR inside one temporary directory, removed when the
// program exits. The session's display and bus are not touched here; CTest
// takes them away (ENVIRONMENT_MODIFICATION), so a rule that comes to need
// them fails.
//
// Unless TMPDIR names a place, the directory is made in memory where the
// machine has it: the store syncs every file it replaces, and on a busy
// disk the syncs of one test program take many seconds.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_work;

void remove_work()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_work, ignored);
}

std::string base_dir()
{
    const char *tmp = std::getenv("TMPDIR");
    if (tmp && *tmp)
        return tmp;
    struct stat st
    {
    };
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) &&
        ::access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

bool make_world()
{
    std::string templ = base_dir() + "/tarnel-core-test.XXXXXX";
    if (!::mkdtemp(templ.data())) {
        std::perror("corestart: mkdtemp");
        std::exit(1);
    }
    g_work = templ;
    std::atexit(remove_work);
    const std::string home = g_work + "/home";
    std::error_code error;
    for (const std::string &dir : {home + "/.local/tarnel", home + "/.config", g_work + "/tmp"})
        std::filesystem::create_directories(dir, error);
    ::mkdir((g_work + "/run").c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_work + "/run").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("TMPDIR", (g_work + "/tmp").c_str(), 1);
    ::setenv("TARNEL_TEST_WORKDIR", g_work.c_str(), 1);
    return true;
}

[[maybe_unused]] const bool g_worldMade = make_world();

} // namespace
