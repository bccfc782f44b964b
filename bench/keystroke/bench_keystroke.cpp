// bench_keystroke [KEYSTROKES]: plays what fcitx sends for one keystroke
// (UpdatePreeditText, UpdatePreeditCaret, UpdateLookupTable, ShowLookupTable,
// UpdateSpotLocation) over the real session bus, then waits for a
// host-service round trip, KEYSTROKES times against each of three receivers.
// The keystrokes are real Wubi typing replayed from the shipped code table
// (typingtraffic.h): 1 to 10 candidates of changing lengths, with hints, and
// a second page now and then. The receivers:
//
//  - the panel;
//  - a painting baseline: a bare translucent frameless top-level, flagged as
//    the candidate window is, that draws the preedit and the ten candidates
//    with QPainter in the candidate window's font (read from config.ini as
//    the panel does, else its default), in the size the panel's horizontal
//    window takes for them, and that resizes and moves to the spot. Its
//    paint goes through update(), so Qt coalesces it as it does any widget's:
//    the least any panel has to do to receive and draw a keystroke;
//  - a bare baseline: a Qt Widgets + D-Bus program that receives the same
//    signals and does nothing.
//
// All three run at once and the keystrokes go to them in interleaved blocks,
// so that a change in the machine's load falls on all of them alike. Each
// block's signals are addressed to the receiver that plays it (the panel's
// org.kde.impanel connection, or the baseline's name); the bus delivers an
// addressed signal to that connection alone, which would otherwise receive
// the same message broadcast, as fcitx sends it.
//
// Reports the latency per keystroke (median, p99), the receiver's CPU time
// per keystroke (/proc/PID/stat, counted over its own blocks only), the
// ratios against both baselines with the targets, the font files the panel
// and the painting baseline mapped, and the load average at the start and
// the end. Run it on a private bus and display:
//   tests/support/isolate.sh build/bin/bench_keystroke 2000
#include "../common/procinfo.h"
#include "common/datadir.h"
#include "common/xcbgl.h"
#include "settings/settingkeys.h"
#include "typingtraffic.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

const char kIface[] = "org.kde.kimpanel.inputmethod";
// The panel's names: its host service and its kimpanel connection.
const char kHost[] = "com.tarnel.host";
const char kImpanel[] = "org.kde.impanel";
// Each baseline owns one name on its host connection (round trips) and one
// on its kimpanel connection (the addressed signals).
const char kBaselineIface[] = "com.tarnel.bench.keystroke";
const char kBareHost[] = "com.tarnel.bench.keystroke.bare";
const char kBareKim[] = "com.tarnel.bench.keystroke.bare.kim";
const char kPaintHost[] = "com.tarnel.bench.keystroke.paint";
const char kPaintKim[] = "com.tarnel.bench.keystroke.paint.kim";

constexpr int kBlock = 50; // keystrokes each receiver plays in turn

// ---- the baselines ----------------------------------------------------------------

class Receiver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tarnel.bench.keystroke")
public slots:
    QString slot_dbus_test(const QString &text) { return text; }
    void quit() { QCoreApplication::quit(); }
    void ignore() {}
};

// The candidate window's text font: config.ini's "family size", else the
// default of the settings' key table, as the panel takes it.
QFont candidate_font()
{
    QFont font;
    const QString fontKey = QStringLiteral("CandidateWinUi/candiTextFont");
    for (const SettingKey &k : setting_keys()) {
        if (k.stored() && k.path() == fontKey)
            font = k.restore.value<QFont>();
    }
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    parse_font_setting(ini.value(fontKey).toString(), &font);
    return font;
}

// The painting floor: what the candidate window draws, drawn by hand.
class PaintingReceiver : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tarnel.bench.keystroke")
public:
    PaintingReceiver()
    {
        // The candidate window's flags and translucency, so that the X
        // server gets the same kind of window and the same traffic.
        setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                       Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFont(candidate_font());
        resize(300, 80);
    }

public slots:
    QString slot_dbus_test(const QString &text) { return text; }
    void quit() { QCoreApplication::quit(); }

    void UpdatePreeditText(const QString &text, const QString &)
    {
        m_preedit = text;
        relayout();
    }
    void UpdatePreeditCaret(int) {}
    void UpdateLookupTable(const QStringList &labels, const QStringList &words, const QStringList &,
                           bool, bool)
    {
        m_cells.clear();
        // "word:hint": the word with the code still to type after it.
        for (int i = 0; i < words.size(); ++i)
            m_cells << labels.value(i) +
                           QString(words.at(i)).replace(QLatin1Char(':'), QLatin1Char(' '));
        relayout();
    }
    void ShowLookupTable(bool show) { setVisible(show); }
    void UpdateSpotLocation(int x, int y)
    {
        m_spot = QPoint(x, y);
        move(m_spot + QPoint(0, 10)); // below the spot, as the panel places it
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The default skin: a white frame, a light blue border, radius 5.
        p.setPen(QColor(0xa4, 0xc1, 0xe2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        const int h = rowHeight();
        p.setPen(QColor(56, 56, 56));
        p.drawText(QRect(10, 5, width() - 20, h), Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
        int x = 10;
        for (int i = 0; i < m_cells.size(); ++i) {
            p.setPen(i == 0 ? QColor(0x37, 0x7e, 0xec) : QColor(56, 56, 56));
            const int w = fontMetrics().horizontalAdvance(m_cells.at(i)) + kCellPadding;
            p.drawText(QRect(x, 5 + h, w, h), Qt::AlignLeft | Qt::AlignVCenter, m_cells.at(i));
            x += w;
        }
    }

private:
    static constexpr int kCellPadding = 9; // the cell's right layout margin
    int rowHeight() const { return fontMetrics().height() + 10; }

    // The size the panel's horizontal window takes for this text: a preedit
    // row (with two 20-pixel buttons) over a candidate row at least 250 wide.
    void relayout()
    {
        const QFontMetrics fm = fontMetrics();
        int cells = 2 * 20; // the page buttons
        for (const QString &c : qAsConst(m_cells))
            cells += fm.horizontalAdvance(c) + kCellPadding;
        const int inner = std::max({250, fm.horizontalAdvance(m_preedit) + 20 + 20 + 30, cells});
        const int h = rowHeight();
        resize(inner + 20, std::max(h, 20) + h + 15);
        update();
    }

    QString m_preedit;
    QStringList m_cells;
    QPoint m_spot;
};

int run_baseline(QApplication &app, bool painting)
{
    QApplication::setQuitOnLastWindowClosed(false);
    Receiver bare;
    PaintingReceiver *paint = painting ? new PaintingReceiver : nullptr;
    QObject *target = painting ? static_cast<QObject *>(paint) : &bare;
    QDBusConnection kim = QDBusConnection::sessionBus();
    const struct
    {
        const char *member;
        const char *slot;
    } signalSlots[] = {
        {"UpdatePreeditText", SLOT(UpdatePreeditText(QString, QString))},
        {"UpdatePreeditCaret", SLOT(UpdatePreeditCaret(int))},
        {"UpdateLookupTable",
         SLOT(UpdateLookupTable(QStringList, QStringList, QStringList, bool, bool))},
        {"ShowLookupTable", SLOT(ShowLookupTable(bool))},
        {"UpdateSpotLocation", SLOT(UpdateSpotLocation(int, int))},
    };
    for (const auto &s : signalSlots)
        kim.connect(QString(), QString(), kIface, s.member, target,
                    painting ? s.slot : SLOT(ignore()));
    if (!kim.registerService(painting ? kPaintKim : kBareKim))
        return 1;
    // The host service lives on a connection of its own, as in the panel.
    QDBusConnection host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "host");
    host.registerObject("/", target, QDBusConnection::ExportAllSlots);
    if (!host.registerService(painting ? kPaintHost : kBareHost))
        return 1;
    const int rc = app.exec();
    delete paint;
    return rc;
}

// ---- the driver -----------------------------------------------------------------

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

long cpu_ticks(uint pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields.at(11).toLong() + fields.at(12).toLong(); // utime + stime
}

struct Target
{
    Target(const char *label_, const QString &host_, const QString &iface_, const QString &kim_)
        : label(label_), host(host_), iface(iface_), kim(kim_)
    {
    }

    const char *label;
    QString host;  // round trips: the service
    QString iface; // and its interface
    QString kim;   // where the kimpanel signals are addressed
    uint pid = 0;
    std::vector<double> ms;
    long ticks = 0;
    bool failed = false;

    // Of the sorted latencies: sort() them once all blocks are played.
    void sort() { std::sort(ms.begin(), ms.end()); }
    double median() const { return ms[ms.size() / 2]; }
    double p99() const { return ms[std::min(ms.size() - 1, size_t(ms.size() * 0.99))]; }
    double cpuMsPerKey() const { return ticks * 1000.0 / sysconf(_SC_CLK_TCK) / ms.size(); }
};

QDBusMessage sig(const QString &to, const char *member, const QVariantList &args)
{
    QDBusMessage m =
        QDBusMessage::createTargetedSignal(to, "/kimpanel", kIface, QString::fromLatin1(member));
    m.setArguments(args);
    return m;
}

// Keystrokes [from, to) against one receiver; with record, their latencies
// and the receiver's CPU time are kept.
bool play(Target &t, const QVector<bench::Keystroke> &typing, int from, int to, bool record)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const long cpuStart = cpu_ticks(t.pid);
    for (int i = from; i < to; ++i) {
        const bench::Keystroke &k = typing.at(i % typing.size());
        const QStringList attrs = QVector<QString>(k.candidates.size()).toList();
        QElapsedTimer timer;
        timer.start();
        bus.send(sig(t.kim, "UpdatePreeditText", {k.preedit, QString()}));
        bus.send(sig(t.kim, "UpdatePreeditCaret", {k.preedit.size()}));
        bus.send(
            sig(t.kim, "UpdateLookupTable", {k.labels, k.candidates, attrs, k.hasPrev, k.hasNext}));
        bus.send(sig(t.kim, "ShowLookupTable", {true}));
        bus.send(sig(t.kim, "UpdateSpotLocation", {200 + i % 50, 300}));
        QDBusMessage call = QDBusMessage::createMethodCall(t.host, "/", t.iface, "slot_dbus_test");
        call << QStringLiteral("k");
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "%s: no reply: %s\n", t.label, qPrintable(reply.errorMessage()));
            t.failed = true;
            return false;
        }
        if (record)
            t.ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    const long cpuEnd = cpu_ticks(t.pid);
    if (record && cpuStart >= 0 && cpuEnd >= 0)
        t.ticks += cpuEnd - cpuStart;
    return true;
}

QDBusMessage call_host(const QString &method, const QVariantList &args = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(kHost, "/", kHost, method);
    m.setArguments(args);
    return QDBusConnection::sessionBus().call(m, QDBus::Block, 20000);
}

} // namespace

int main(int argc, char *argv[])
{
    // The panel's windows are painted by the raster engine, without Qt's
    // OpenGL integration; the painting baseline's must be too.
    xcbgl::switch_off_unless_chosen();
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--bare-receiver")
        return run_baseline(app, false);
    if (argc > 1 && QByteArray(argv[1]) == "--painting-receiver")
        return run_baseline(app, true);

    // The count is the last argument: isolate.sh puts QtTest's log options
    // before the program's own.
    int keystrokes = 1000;
    bool counted = false;
    const int given = argc > 1 ? QByteArray(argv[argc - 1]).toInt(&counted) : 0;
    if (counted)
        keystrokes = std::max(100, given);
    const int warmup = 50;
    const QString binDir = QCoreApplication::applicationDirPath();
    if (!QDBusConnection::sessionBus().isConnected() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs a session bus and a display (run it under isolate.sh)\n");
        return 2;
    }
    const QByteArray loadBefore = bench::load_average();
    bench::WubiTyping table;
    if (!table.load(QStringLiteral(TARNEL_WUBI_TABLE))) {
        std::fprintf(stderr, "cannot read the code table %s\n", TARNEL_WUBI_TABLE);
        return 2;
    }
    const QVector<bench::Keystroke> typing = table.keystrokes(warmup + keystrokes);

    // A fresh HOME gets the default skin, as the first start of a session does.
    const QString firstRun = binDir + "/tarnel-first-run";
    const QString skel = binDir + "/../generated/skel";
    if (QFile::exists(firstRun) && QFile::exists(skel))
        QProcess::execute(firstRun, {"--from", skel});

    QProcess bare, painting;
    bare.setProcessChannelMode(QProcess::ForwardedChannels);
    painting.setProcessChannelMode(QProcess::ForwardedChannels);
    bare.start(QCoreApplication::applicationFilePath(), {"--bare-receiver"});
    painting.start(QCoreApplication::applicationFilePath(), {"--painting-receiver"});

    // The panel detaches itself; it is found and stopped through the bus.
    // The baselines are stopped below whatever happens here.
    const bool panelUp =
        QProcess::startDetached(binDir + "/tarnel-panel", {}) && wait_for_name(kHost, 15000);
    if (panelUp)
        call_host("slot_dbus_switch_tarnel", {0});
    else
        std::fprintf(stderr, "the panel did not come up (is another one running?)\n");
    const bool up = panelUp && wait_for_name(kImpanel, 10000) && wait_for_name(kBareHost, 10000) &&
                    wait_for_name(kBareKim, 10000) && wait_for_name(kPaintHost, 10000) &&
                    wait_for_name(kPaintKim, 10000);

    Target targets[] = {{"panel", kHost, kHost, kImpanel},
                        {"painting", kPaintHost, kBaselineIface, kPaintKim},
                        {"bare", kBareHost, kBaselineIface, kBareKim}};
    bool ok = up;
    if (panelUp && !up)
        std::fprintf(stderr, "a receiver did not come up\n");
    QDBusConnectionInterface *busIface = QDBusConnection::sessionBus().interface();
    for (Target &t : targets) {
        t.pid = busIface->servicePid(t.host).value();
        ok = ok && play(t, typing, 0, warmup, false);
    }
    // Blocks in turn, the first receiver changing with each round.
    for (int from = warmup, round = 0; ok && from < warmup + keystrokes; from += kBlock, ++round) {
        const int to = std::min(from + kBlock, warmup + keystrokes);
        for (int k = 0; ok && k < 3; ++k)
            ok = play(targets[(round + k) % 3], typing, from, to, true);
    }
    // Both draw the same text: more than one CJK face would mean fontconfig
    // resolved it to several.
    auto fonts_of = [](uint pid) {
        const bench::MappedFonts m = bench::mapped_fonts(pid);
        QByteArray out = m.listing;
        if (m.cjkFiles > 1)
            out +=
                "    -> " + QByteArray::number(m.cjkFiles) + " CJK font files for the same text\n";
        return out;
    };
    const QByteArray panelFonts = ok ? fonts_of(targets[0].pid) : QByteArray();
    const QByteArray paintFonts = ok ? fonts_of(targets[1].pid) : QByteArray();

    if (panelUp)
        call_host("slot_dbus_panel_exit");
    for (const char *name : {kBareHost, kPaintHost})
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(name, "/", kBaselineIface, "quit"), QDBus::Block, 2000);
    for (QProcess *p : {&bare, &painting}) {
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    if (!ok)
        return 1;

    for (Target &t : targets)
        t.sort();
    const Target &panel = targets[0], &paint = targets[1], &base = targets[2];
    std::printf("load average (1, 5, 15 min) at the start: %s\n", loadBefore.constData());
    std::printf("%d keystrokes each (5 kimpanel signals + a host round trip), %d warm-up, "
                "interleaved in blocks of %d\n",
                keystrokes, warmup, kBlock);
    for (const Target &t : targets)
        std::printf("%-9s latency median %7.3f ms  p99 %7.3f ms  receiver CPU %7.3f ms/keystroke "
                    "(%ld clock ticks)\n",
                    t.label, t.median(), t.p99(), t.cpuMsPerKey(), t.ticks);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double cpuPaint = ratio(panel.cpuMsPerKey(), paint.cpuMsPerKey());
    const double p99Paint = ratio(panel.p99(), paint.p99());
    std::printf("ratio panel/painting: median %.2f  p99 %.2f  CPU %.2f\n",
                ratio(panel.median(), paint.median()), p99Paint, cpuPaint);
    std::printf("ratio panel/bare:     median %.2f  p99 %.2f  CPU %.2f  (for information)\n",
                ratio(panel.median(), base.median()), ratio(panel.p99(), base.p99()),
                ratio(panel.cpuMsPerKey(), base.cpuMsPerKey()));
    // A baseline that used no clock tick at all gives no ratio.
    auto target = [](const char *what, double r, double limit) {
        if (r <= 0)
            std::printf("  %-19s n/a (the baseline's CPU time is below one clock tick)\n", what);
        else
            std::printf("  %-19s %s (%.2f)\n", what, r <= limit ? "met" : "NOT MET", r);
    };
    std::printf("targets:\n");
    // The painting baseline is the floor: any panel receives and draws the
    // keystroke. The bare receiver, which draws nothing, stays above for
    // information only.
    target("CPU <= 2x painting:", cpuPaint, 2);
    target("p99 <= 2x painting:", p99Paint, 2);
    std::printf("font files mapped after typing, panel:\n%s", panelFonts.constData());
    std::printf("font files mapped after typing, painting baseline:\n%s", paintFonts.constData());
    std::printf("load average (1, 5, 15 min) at the end: %s\n", bench::load_average().constData());
    return 0;
}

#include "bench_keystroke.moc"
