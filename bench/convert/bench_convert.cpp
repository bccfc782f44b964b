// Benchmark of the code-table converter against fcitx 4's own txt2mb and
// mb2txt (Debian package fcitx-tools), on the same content:
//   - the shipped Wubi table (data/wubi86.txt),
//   - a synthetic table of one million entries, in code order,
//   - a synthetic table of 200 000 entries, lines shuffled.
// Every conversion runs as a child process (ours: tarnel-mbtool, a thin
// driver of libtarnelConversionTool), timed by wall clock, its peak memory
// taken from the kernel's accounting of the child. Peak memory is also shown
// above the driver's own baseline (the driver run without work), which is
// what a conversion costs inside the panel.
//
//   bench_convert [--runs N] [--fcitx-timeout S] [--skip-fcitx]
//
// Results go to standard output as a table; nothing is asserted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef TARNEL_SOURCE_DIR
#define TARNEL_SOURCE_DIR "."
#endif
#ifndef TARNEL_MBTOOL
#define TARNEL_MBTOOL "tarnel-mbtool"
#endif

namespace {

struct RunResult
{
    bool ok = false;
    bool timedOut = false;
    double seconds = 0;
    double cpuSeconds = 0; // user + system time of the child
    long peakKiB = 0;
};

// Runs argv as a child with stdout to outPath (or /dev/null), waits at most
// timeoutS seconds, and reports its wall time and peak resident memory.
RunResult run_child(const std::vector<std::string> &argv, const std::string &outPath,
                    double timeoutS)
{
    RunResult r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return r;
    if (pid == 0) {
        const int out = open(outPath.empty() ? "/dev/null" : outPath.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (out >= 0)
            dup2(out, 1);
        if (null >= 0)
            dup2(null, 2);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru
    {
    };
    for (;;) {
        const pid_t w = wait4(pid, &status, WNOHANG, &ru);
        if (w == pid)
            break;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (timeoutS > 0 && elapsed > timeoutS) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &ru);
            r.timedOut = true;
            r.seconds = elapsed;
            return r;
        }
        usleep(elapsed < 1 ? 200 : 5000);
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    r.peakKiB = ru.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Children are started by a launcher process forked before the benchmark
// holds any table in memory: the kernel counts what a child inherited before
// exec into its peak, so children forked from the big benchmark itself would
// all report its size. The launcher reads requests from a pipe (fields
// separated by NUL, the request ended by an empty field) and answers with
// the raw RunResult.
class Launcher
{
public:
    bool start()
    {
        int req[2], res[2];
        if (pipe(req) != 0 || pipe(res) != 0)
            return false;
        m_pid = fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            close(req[1]);
            close(res[0]);
            serve(req[0], res[1]);
            _exit(0);
        }
        close(req[0]);
        close(res[1]);
        m_req = req[1];
        m_res = res[0];
        return true;
    }

    RunResult run(const std::vector<std::string> &argv, const std::string &out, double timeoutS)
    {
        // An empty field would end the request early: name /dev/null instead.
        std::string msg =
            std::to_string(timeoutS) + '\0' + (out.empty() ? "/dev/null" : out) + '\0';
        for (const std::string &a : argv)
            msg += a + '\0';
        msg += '\0';
        RunResult r;
        if (write(m_req, msg.data(), msg.size()) != ssize_t(msg.size()) ||
            read(m_res, &r, sizeof r) != ssize_t(sizeof r))
            return RunResult{};
        return r;
    }

    void stop()
    {
        if (m_pid > 0) {
            close(m_req);
            close(m_res);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    static void serve(int in, int out)
    {
        std::string buf;
        char chunk[4096];
        for (;;) {
            const std::size_t end = buf.find(std::string(2, '\0'));
            if (end != std::string::npos) {
                std::vector<std::string> fields;
                std::size_t pos = 0;
                while (pos <= end) {
                    const std::size_t z = buf.find('\0', pos);
                    fields.push_back(buf.substr(pos, z - pos));
                    pos = z + 1;
                }
                buf.erase(0, end + 2);
                const double timeoutS = std::atof(fields[0].c_str());
                const std::string outPath = fields[1];
                const std::vector<std::string> argv(fields.begin() + 2, fields.end());
                const RunResult r = run_child(argv, outPath, timeoutS);
                if (write(out, &r, sizeof r) != ssize_t(sizeof r))
                    return;
                continue;
            }
            const ssize_t n = read(in, chunk, sizeof chunk);
            if (n <= 0)
                return;
            buf.append(chunk, std::size_t(n));
        }
    }

    pid_t m_pid = -1;
    int m_req = -1;
    int m_res = -1;
};

Launcher g_launcher;

// The fastest of n runs (the least disturbed by the rest of the machine);
// memory is the same in every run.
RunResult best_of(int n, const std::vector<std::string> &argv, const std::string &out,
                  double timeoutS)
{
    RunResult best;
    for (int i = 0; i < n; ++i) {
        const RunResult r = g_launcher.run(argv, out, timeoutS);
        if (!r.ok)
            return r;
        if (!best.ok || r.seconds < best.seconds)
            best = r;
    }
    return best;
}

std::string read_all(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_all(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

long file_size(const std::string &path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// The same content in fcitx 4's text form: its header, then one
// "code word" line per entry.
std::string to_fcitx_text(const std::string &ours, bool shuffle, unsigned seed)
{
    std::vector<std::string> lines;
    std::istringstream in(ours);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t sp = line.find(' ');
        const std::string code = line.substr(0, sp);
        std::size_t pos = sp + 1;
        while (pos <= line.size()) {
            std::size_t end = line.find(' ', pos);
            if (end == std::string::npos)
                end = line.size();
            lines.push_back(code + ' ' + line.substr(pos, end - pos));
            pos = end + 1;
        }
    }
    if (shuffle)
        std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
    std::string out = ";fcitx Version 0x03 Table file\n"
                      "KeyCode=abcdefghijklmnopqrstuvwxy\n"
                      "Length=4\n"
                      "Pinyin=@\n"
                      "PinyinLength=4\n"
                      "Prompt=&\n"
                      "ConstructPhrase=^\n"
                      "[Rule]\n"
                      "e2=p11+p12+p21+p22\n"
                      "e3=p11+p21+p31+p32\n"
                      "a4=p11+p21+p31+n11\n"
                      "[Data]\n";
    for (const std::string &l : lines)
        out += l + '\n';
    return out;
}

// A table of `entries` code/word pairs over the Wubi alphabet a-y: codes
// of 1 to 4 letters in code order, 1 to 5 words each, words of 1 to 4
// characters of the CJK block. Shuffled, the code lines come in random order.
std::string synthetic_table(int entries, bool shuffle, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    int made = 0;
    std::string code;
    // All codes of length 1..4 in byte order: a, aa, aaa, aaaa, aaab, ...
    auto next_code = [&code]() {
        if (code.size() < 4) {
            code.push_back('a');
            return true;
        }
        while (!code.empty() && code.back() == 'y')
            code.pop_back();
        if (code.empty())
            return false;
        ++code.back();
        return true;
    };
    auto cjk = [&rng](std::string &out) {
        const unsigned cp = 0x4E00 + rng() % (0x9FA5 - 0x4E00);
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    };
    while (made < entries && next_code()) {
        const int words = std::min<int>(1 + int(rng() % 5), entries - made);
        std::string line = code;
        std::vector<std::string> seen;
        for (int w = 0; w < words; ++w) {
            std::string word;
            const int len = 1 + int(rng() % 4);
            for (int c = 0; c < len; ++c)
                cjk(word);
            if (std::find(seen.begin(), seen.end(), word) != seen.end()) {
                --w;
                continue;
            }
            seen.push_back(word);
            line += ' ' + word;
        }
        made += words;
        lines.push_back(line);
    }
    if (shuffle)
        std::shuffle(lines.begin(), lines.end(), rng);
    std::string out;
    for (const std::string &l : lines)
        out += l + '\n';
    return out;
}

std::string fmt_time(const RunResult &r, bool ran = true)
{
    char buf[64];
    if (!ran)
        std::snprintf(buf, sizeof buf, "-");
    else if (r.timedOut)
        std::snprintf(buf, sizeof buf, "> %.0f s", r.seconds);
    else if (!r.ok)
        std::snprintf(buf, sizeof buf, "failed");
    else
        std::snprintf(buf, sizeof buf, "%.3f s", r.seconds);
    return buf;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    double fcitxTimeout = 30;
    bool skipFcitx = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--fcitx-timeout") && i + 1 < argc)
            fcitxTimeout = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--skip-fcitx"))
            skipFcitx = true;
    }
    const std::string tool = TARNEL_MBTOOL;
    if (!g_launcher.start()) {
        std::perror("fork");
        return 1;
    }
    const bool haveFcitx =
        !skipFcitx && access("/usr/bin/txt2mb", X_OK) == 0 && access("/usr/bin/mb2txt", X_OK) == 0;

    const char *tmp = getenv("TMPDIR");
    std::string dirTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarnel-bench.XXXXXX";
    if (!mkdtemp(dirTemplate.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = dirTemplate;

    // The driver doing nothing: what any process of it costs.
    const RunResult base = g_launcher.run({tool}, "", 0);
    const long baseKiB = base.peakKiB;

    struct Case
    {
        const char *name;
        std::string text;
        bool shuffled;
        double fcitxTimeout;
    };
    std::vector<Case> cases;
    cases.push_back({"Wubi table (shipped)", read_all(TARNEL_SOURCE_DIR "/data/wubi86.txt"), false,
                     fcitxTimeout});
    cases.push_back({"synthetic 1 000 000, sorted", synthetic_table(1000000, false, 1), false,
                     fcitxTimeout * 4});
    cases.push_back(
        {"synthetic 200 000, shuffled", synthetic_table(200000, true, 2), true, fcitxTimeout});

    std::printf("runs per figure: best of %d; driver baseline peak %ld KiB\n", runs, baseKiB);
    std::printf("fcitx 4 tools: %s\n\n",
                haveFcitx ? "/usr/bin/txt2mb, /usr/bin/mb2txt" : "not run");
    std::printf("%-28s %-6s %7s %8s %9s %8s %7s %8s %12s %6s %10s %8s\n", "table", "step",
                "text MB", "entries", "ours", "MB/s", "cpu s", "cpu MB/s", "peak KiB", "x text",
                "fcitx 4", "ours/fc");

    for (Case &c : cases) {
        const std::string ourTxt = dir + "/ours.txt";
        const std::string ourMb = dir + "/ours.mb";
        const std::string ourBack = dir + "/ours_back.txt";
        write_all(ourTxt, c.text);
        const double textMB = double(c.text.size()) / 1e6;
        long entries = 0;
        for (std::size_t i = 0; i < c.text.size(); ++i)
            entries += c.text[i] == ' ' ? 1 : 0;

        RunResult theirsTo, theirsFrom;
        bool ranTheirsTo = false, ranTheirsFrom = false;
        if (haveFcitx) {
            const std::string fcTxt = dir + "/fcitx.txt";
            const std::string fcMb = dir + "/fcitx.mb";
            write_all(fcTxt, to_fcitx_text(c.text, c.shuffled, 3));
            // The quadratic insert of fcitx 4's txt2mb takes minutes on
            // shuffled input: capped there, and timed once.
            theirsTo = best_of(c.shuffled ? 1 : runs, {"/usr/bin/txt2mb", fcTxt, fcMb}, "",
                               c.fcitxTimeout);
            ranTheirsTo = true;
            ranTheirsFrom = theirsTo.ok;
            if (theirsTo.ok)
                theirsFrom = best_of(runs, {"/usr/bin/mb2txt", fcMb}, dir + "/fcitx_back.txt",
                                     c.fcitxTimeout);
        }
        const RunResult to = best_of(runs, {tool, "txt2mb", ourTxt, ourMb}, "", 0);
        const RunResult from = best_of(runs, {tool, "mb2txt", ourBack, ourMb}, "", 0);
        const bool same = from.ok && read_all(ourBack).size() == c.text.size();

        auto row = [&](const char *step, const RunResult &ours, const RunResult &theirs,
                       bool ranTheirs) {
            char ratio[32] = "-";
            if (theirs.ok && ours.ok)
                std::snprintf(ratio, sizeof ratio, "%.2f", ours.seconds / theirs.seconds);
            else if (theirs.timedOut && ours.ok)
                std::snprintf(ratio, sizeof ratio, "< %.4f", ours.seconds / theirs.seconds);
            const long extra = ours.peakKiB - baseKiB;
            std::printf("%-28s %-6s %7.2f %8ld %9s %8.1f %7.3f %8.1f %5ld+%-6ld %6.2f %10s %8s\n",
                        c.name, step, textMB, entries, fmt_time(ours).c_str(),
                        ours.ok ? textMB / ours.seconds : 0.0, ours.cpuSeconds,
                        ours.cpuSeconds > 0 ? textMB / ours.cpuSeconds : 0.0, baseKiB, extra,
                        double(extra) * 1024.0 / double(c.text.size()),
                        fmt_time(theirs, ranTheirs).c_str(), ratio);
        };
        row("txt2mb", to, theirsTo, ranTheirsTo);
        row("mb2txt", from, theirsFrom, ranTheirsFrom);
        if (!c.shuffled && !same)
            std::printf("  (round trip differs in size!)\n");
        std::printf("  table file: ours %.2f MB\n", double(file_size(ourMb)) / 1e6);
    }
    std::printf("\nMB/s: text MB per second of wall time, process start included; cpu MB/s:"
                "\nthe same per second of CPU time (user + system), which a busy machine does"
                "\nnot distort. peak KiB: the driver's baseline + the conversion's own; x text:"
                "\nthe conversion's own peak over the text size. ours/fc: wall time ratio,"
                "\nbelow 1 when ours is faster.\n");
    g_launcher.stop();

    for (const char *f :
         {"ours.txt", "ours.mb", "ours_back.txt", "fcitx.txt", "fcitx.mb", "fcitx_back.txt"})
        unlink((dir + "/" + f).c_str());
    rmdir(dir.c_str());
    return 0;
}
