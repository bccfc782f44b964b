// bench_memory [KEYSTROKES]: resident set of the running panel.
//
//  1. The baseline: the start-up benchmark's least Qt Widgets + D-Bus program.
//  2. The panel idle, after the engine reported itself and with its tool
//     windows opened once (settings window, dictionary, keyboard), so every
//     window the coordinator built has also been laid out and painted.
//  3. The panel after 1 000 and after KEYSTROKES keystrokes (what fcitx sends
//     for one: preedit, caret, a ten-candidate table, show, spot, and a host
//     round trip), to see any growth between the two: a leak check. The
//     anonymous part (heap, back buffers) is what a leak grows, so it is
//     given apart from the file-backed part (code, fonts) at each step, with
//     its targets: at most 5 MB more from idle to after KEYSTROKES, and no
//     growth (256 KiB of the allocator's noise) from 1 000 to KEYSTROKES.
//  4. The font files mapped after typing. One CJK face serves the
//     candidates; a second one (a Bold, or another family) comes from text
//     some other window draws in that weight or family, or from a fallback
//     that picks another file.
//
// The budget compared against: 1.5 x the baseline's resident set plus the
// data compiled into the panel (its .rodata and .data sections: pictures,
// style sheets, the character table). Run it on a private bus and display,
// with a data directory in place:  bench/memory/run.sh
#include "../common/procinfo.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <QVector>
#include <algorithm>
#include <cstdio>

namespace {

const char kIface[] = "org.kde.kimpanel.inputmethod";
const char kHost[] = "com.tarnel.host";
const char kBaseline[] = "com.tarnel.bench.baseline";

bool wait_for_name(const QString &name, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    while (t.elapsed() < timeoutMs) {
        if (bus->isServiceRegistered(name))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// A field of /proc/<pid>/status in KiB ("VmRSS", "RssAnon", "RssFile"), or -1.
long status_kib(uint pid, const QByteArray &field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long rss_kib(uint pid)
{
    return status_kib(pid, "VmRSS");
}

// "total (anonymous + file-backed)" of a process, for the report.
QByteArray split_of(uint pid)
{
    return QByteArray::number(qlonglong(status_kib(pid, "RssAnon"))) + " anon + " +
           QByteArray::number(qlonglong(status_kib(pid, "RssFile"))) + " file";
}

QDBusMessage call(const char *service, const char *method, const QVariantList &args = {},
                  int timeoutMs = 20000)
{
    QDBusMessage m = QDBusMessage::createMethodCall(service, "/", service, method);
    m.setArguments(args);
    return QDBusConnection::sessionBus().call(m, QDBus::Block, timeoutMs);
}

// Every pending event handled: a round trip through the host service.
bool settle(const char *service)
{
    return call(service, "slot_dbus_test", {QStringLiteral("s")}).type() ==
           QDBusMessage::ReplyMessage;
}

// The resident set once it stops moving: Qt and the X server finish lazy
// work (glyph caches, back buffers) a little after a window is shown.
long steady_rss(uint pid, const char *service)
{
    long last = -1;
    for (int i = 0; i < 40; ++i) {
        if (service)
            settle(service);
        QThread::msleep(100);
        const long now = rss_kib(pid);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

QDBusMessage sig(const char *member, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createSignal("/kimpanel", kIface, member);
    m.setArguments(args);
    return m;
}

bool play(int from, int to)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    static const char *const codes[] = {"g",  "gg",  "ggl", "ggll", "t",
                                        "tr", "trn", "w",   "wq",   "wqv"};
    const QStringList labels = {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "0."};
    const QStringList attrs = QVector<QString>(10).toList();
    for (int i = from; i < to; ++i) {
        const QString code = QString::fromLatin1(codes[i % 10]);
        QStringList words;
        // Words change with the keystroke so caches keyed by text would grow.
        for (int k = 0; k < 10; ++k)
            words << QStringLiteral("词%1语%2:%3").arg(k).arg(i % 97).arg(code.left(2));
        bus.send(sig("UpdatePreeditText", {code, QString()}));
        bus.send(sig("UpdatePreeditCaret", {code.size()}));
        bus.send(sig("UpdateLookupTable", {labels, words, attrs, i % 3 != 0, true}));
        bus.send(sig("ShowLookupTable", {true}));
        bus.send(sig("UpdateSpotLocation", {200 + i % 50, 300 + i % 7}));
        if (!settle(kHost)) {
            std::fprintf(stderr, "the panel did not answer at keystroke %d\n", i);
            return false;
        }
    }
    return true;
}

// The file-backed mappings that hold the most resident memory, summed per
// file: what the file-backed part of the resident set is made of.
QByteArray largest_files(uint pid, int count)
{
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QHash<QByteArray, long> rssByFile;
    QByteArray file;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':'))
            file = fields.size() >= 6 && fields[5].startsWith('/') ? fields[5] : QByteArray();
        else if (!file.isEmpty() && fields.size() >= 2 && fields[0] == "Rss:")
            rssByFile[file] += fields[1].toLong();
    }
    QVector<QPair<long, QByteArray>> sorted;
    for (auto it = rssByFile.cbegin(); it != rssByFile.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    QByteArray out;
    for (int i = 0; i < std::min(count, int(sorted.size())); ++i)
        out += "    " + QByteArray::number(qlonglong(sorted[i].first)).rightJustified(8) + "  " +
               sorted[i].second.mid(sorted[i].second.lastIndexOf('/') + 1) + "\n";
    return out;
}

// The bytes of the panel's read-only and initialised data sections.
long compiled_in_data_kib(const QString &binary)
{
    QProcess size;
    size.start(QStringLiteral("size"), {QStringLiteral("-A"), QStringLiteral("-d"), binary});
    if (!size.waitForFinished(10000))
        return -1;
    long bytes = 0;
    for (const QByteArray &line : size.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 2 && (f[0] == ".rodata" || f[0] == ".data" || f[0] == ".data.rel.ro"))
            bytes += f[1].toLong();
    }
    return bytes / 1024;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int keystrokes = argc > 1 ? std::max(2000, atoi(argv[1])) : 10000;
    const QString binDir = QCoreApplication::applicationDirPath();
    if (!QDBusConnection::sessionBus().isConnected() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs a session bus and a display (run bench/memory/run.sh)\n");
        return 2;
    }
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QByteArray loadBefore = bench::load_average();

    // 1. Baseline.
    QProcess baseline;
    baseline.start(binDir + "/bench_baseline_panel", QStringList());
    if (!baseline.waitForStarted() || !wait_for_name(kBaseline, 10000)) {
        std::fprintf(stderr, "the baseline did not come up\n");
        return 1;
    }
    const long baseRss = steady_rss(uint(baseline.processId()), nullptr);
    const QByteArray baseSplit = split_of(uint(baseline.processId()));
    call(kBaseline, "quit", {}, 2000);
    baseline.waitForFinished(3000);

    // 2. The panel, idle with its windows built and shown once.
    if (!QProcess::startDetached(binDir + "/tarnel-panel", QStringList()) ||
        !wait_for_name(kHost, 15000)) {
        std::fprintf(stderr, "the panel did not come up\n");
        return 1;
    }
    const uint pid = bus->servicePid(kHost).value();
    const long startRss = steady_rss(pid, kHost);
    const QByteArray startSplit = split_of(pid);
    call(kHost, "slot_dbus_switch_tarnel", {0});
    if (!wait_for_name("org.kde.impanel", 10000)) {
        std::fprintf(stderr, "the panel did not take org.kde.impanel\n");
        call(kHost, "slot_dbus_panel_exit");
        return 1;
    }
    // Opened without waiting for a reply: a window may run a modal loop.
    for (const char *open : {"slot_dbus_open_ui_setting", "slot_dbus_close_vk"})
        QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(kHost, "/", kHost, open));
    QDBusMessage dict = QDBusMessage::createMethodCall(kHost, "/", kHost, "slot_dbus_dict_query");
    dict << QStringLiteral("青");
    QDBusConnection::sessionBus().send(dict);
    const long idleRss = steady_rss(pid, kHost);
    const QByteArray idleSplit = split_of(pid);
    const long idleAnon = status_kib(pid, "RssAnon");

    // 3. Keystrokes.
    const bool ok1 = play(0, 1000);
    const long rss1k = ok1 ? steady_rss(pid, kHost) : -1;
    const QByteArray split1k = ok1 ? split_of(pid) : QByteArray();
    const long anon1k = ok1 ? status_kib(pid, "RssAnon") : -1;
    const bool ok2 = ok1 && play(1000, keystrokes);
    const long rssN = ok2 ? steady_rss(pid, kHost) : -1;
    const QByteArray splitN = ok2 ? split_of(pid) : QByteArray();
    const long anonN = ok2 ? status_kib(pid, "RssAnon") : -1;
    const QByteArray files = ok2 ? largest_files(pid, 8) : QByteArray();
    const bench::MappedFonts mapped = ok2 ? bench::mapped_fonts(pid) : bench::MappedFonts();
    const QByteArray &fonts = mapped.listing;
    const int cjkFiles = mapped.cjkFiles;
    call(kHost, "slot_dbus_panel_exit");
    if (!ok2 || baseRss <= 0 || idleRss <= 0)
        return 1;

    const long dataKib = compiled_in_data_kib(binDir + "/tarnel-panel");
    const double budget = 1.5 * baseRss + std::max(0L, dataKib);
    std::printf("resident set (KiB)\n");
    std::printf("  baseline Qt Widgets + D-Bus program  %8ld  (%s)\n", baseRss,
                baseSplit.constData());
    std::printf("  panel started, every window built    %8ld  (%s)\n", startRss,
                startSplit.constData());
    std::printf("  panel idle, windows shown once       %8ld  (%s)\n", idleRss,
                idleSplit.constData());
    std::printf("  compiled-in data (.rodata + .data)   %8ld\n", dataKib);
    std::printf("  budget 1.5 x baseline + data         %8.0f  -> started panel %s (%.2f), "
                "panel with windows shown %s (%.2f)\n",
                budget, startRss <= budget ? "within" : "OVER", startRss / budget,
                idleRss <= budget ? "within" : "OVER", idleRss / budget);
    std::printf("  after 1000 keystrokes                %8ld  (%s)\n", rss1k, split1k.constData());
    std::printf("  after %d keystrokes               %8ld  (%s) -> growth %ld KiB (%s)\n",
                keystrokes, rssN, splitN.constData(), rssN - rss1k,
                rssN - rss1k <= 256 ? "no growth" : "GROWS");
    std::printf("anonymous resident memory (KiB): idle %ld, after 1000 %ld, after %d %ld\n",
                idleAnon, anon1k, keystrokes, anonN);
    std::printf("  idle -> %d keystrokes: %+ld KiB, target at most +5120: %s\n", keystrokes,
                anonN - idleAnon, anonN - idleAnon <= 5120 ? "met" : "NOT MET");
    std::printf("  1000 -> %d keystrokes: %+ld KiB, target no growth (<= 256): %s\n", keystrokes,
                anonN - anon1k, anonN - anon1k <= 256 ? "met" : "NOT MET");
    std::printf("  largest file-backed parts after the keystrokes (KiB):\n%s", files.constData());
    std::printf("  font files mapped after the keystrokes (KiB resident):\n%s", fonts.constData());
    std::printf("  CJK font files mapped: %d%s\n", cjkFiles,
                cjkFiles > 1 ? " (another weight or family is drawn somewhere; the keystroke "
                               "benchmark lists what typing alone maps)"
                             : "");
    std::printf("load average (1, 5, 15 min): %s at the start, %s at the end\n",
                loadBefore.constData(), bench::load_average().constData());
    return 0;
}
