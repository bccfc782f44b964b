// bench_keystroke [KEYSTROKES]: plays what fcitx sends for one keystroke
// (UpdatePreeditText, UpdatePreeditCaret, UpdateLookupTable with ten
// candidates, ShowLookupTable, UpdateSpotLocation) over the real session bus,
// then waits for a host-service round trip, KEYSTROKES times; first against
// the running panel, then against a baseline receiver that subscribes to the
// same signals and does nothing. Reports the latency per keystroke (median,
// p99) and the receiver's CPU time per keystroke. Run it on a private bus and
// display:  tests/support/isolate.sh build/bin/bench_keystroke 2000
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

const char kIface[] = "org.kde.kimpanel.inputmethod";
const char kBaselineName[] = "com.tarnel.bench.keystroke";

// ---- the baseline receiver ----------------------------------------------------

class Receiver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tarnel.bench.keystroke")
public slots:
    QString slot_dbus_test(const QString &text) { return text; }
    void quit() { QCoreApplication::quit(); }
    void ignore() {}
};

int run_receiver(QApplication &app)
{
    QApplication::setQuitOnLastWindowClosed(false);
    Receiver receiver;
    QDBusConnection kim = QDBusConnection::sessionBus();
    for (const char *member : {"UpdatePreeditText", "UpdatePreeditCaret", "UpdateLookupTable",
                               "ShowLookupTable", "UpdateSpotLocation"})
        kim.connect(QString(), QString(), kIface, member, &receiver, SLOT(ignore()));
    // The host service lives on a connection of its own, as in the panel.
    QDBusConnection host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "host");
    host.registerObject("/", &receiver, QDBusConnection::ExportAllSlots);
    if (!host.registerService(kBaselineName))
        return 1;
    return app.exec();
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

struct Result
{
    double medianMs = 0;
    double p99Ms = 0;
    double cpuMsPerKey = 0;
};

QDBusMessage sig(const char *member, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createSignal("/kimpanel", kIface, member);
    m.setArguments(args);
    return m;
}

bool play(const QString &service, const QString &iface, int keystrokes, int warmup, Result *out)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const uint pid = bus.interface()->servicePid(service).value();
    static const char *const codes[] = {"g",  "gg",  "ggl", "ggll", "t",
                                        "tr", "trn", "w",   "wq",   "wqv"};
    const QStringList labels = {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "0."};
    const QStringList attrs = QStringList() << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "";
    std::vector<double> ms;
    long cpuStart = 0;
    for (int i = 0; i < warmup + keystrokes; ++i) {
        if (i == warmup)
            cpuStart = cpu_ticks(pid);
        const QString code = QString::fromLatin1(codes[i % 10]);
        QStringList words;
        for (int k = 0; k < 10; ++k)
            words << QStringLiteral("词%1语%2:%3").arg(k).arg(i % 7).arg(code.left(2));
        // Every tenth keystroke has paged forward, as a typist does now and then.
        QElapsedTimer t;
        t.start();
        bus.send(sig("UpdatePreeditText", {code, QString()}));
        bus.send(sig("UpdatePreeditCaret", {code.size()}));
        bus.send(sig("UpdateLookupTable", {labels, words, attrs, i % 10 == 9, true}));
        bus.send(sig("ShowLookupTable", {true}));
        bus.send(sig("UpdateSpotLocation", {200 + i % 50, 300}));
        QDBusMessage call = QDBusMessage::createMethodCall(service, "/", iface, "slot_dbus_test");
        call << QStringLiteral("k");
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "%s: no reply: %s\n", qPrintable(service),
                         qPrintable(reply.errorMessage()));
            return false;
        }
        if (i >= warmup)
            ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const long cpuEnd = cpu_ticks(pid);
    std::sort(ms.begin(), ms.end());
    out->medianMs = ms[ms.size() / 2];
    out->p99Ms = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.99))];
    out->cpuMsPerKey = (cpuStart >= 0 && cpuEnd >= 0)
                           ? double(cpuEnd - cpuStart) * 1000.0 / sysconf(_SC_CLK_TCK) / keystrokes
                           : -1;
    return true;
}

QDBusMessage call_host(const QString &method, const QVariantList &args = {})
{
    QDBusMessage m =
        QDBusMessage::createMethodCall("com.tarnel.host", "/", "com.tarnel.host", method);
    m.setArguments(args);
    return QDBusConnection::sessionBus().call(m, QDBus::Block, 20000);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--baseline-receiver")
        return run_receiver(app);

    const int keystrokes = argc > 1 ? std::max(100, atoi(argv[1])) : 1000;
    const int warmup = 50;
    const QString binDir = QCoreApplication::applicationDirPath();
    if (!QDBusConnection::sessionBus().isConnected() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs a session bus and a display (run it under isolate.sh)\n");
        return 2;
    }

    // A fresh HOME gets the default skin, as the first start of a session does.
    const QString firstRun = binDir + "/tarnel-first-run";
    const QString skel = binDir + "/../generated/skel";
    if (QFile::exists(firstRun) && QFile::exists(skel))
        QProcess::execute(firstRun, {"--from", skel});

    // The panel detaches itself; it is found and stopped through the bus.
    if (!QProcess::startDetached(binDir + "/tarnel-panel", {}) ||
        !wait_for_name("com.tarnel.host", 15000)) {
        std::fprintf(stderr, "the panel did not come up\n");
        return 1;
    }
    call_host("slot_dbus_switch_tarnel", {0});
    if (!wait_for_name("org.kde.impanel", 10000)) {
        std::fprintf(stderr, "the panel did not take org.kde.impanel\n");
        call_host("slot_dbus_panel_exit");
        return 1;
    }
    Result panel;
    const bool panelOk = play("com.tarnel.host", "com.tarnel.host", keystrokes, warmup, &panel);
    call_host("slot_dbus_panel_exit");

    QProcess receiver;
    receiver.start(QCoreApplication::applicationFilePath(), {"--baseline-receiver"});
    Result base;
    bool baseOk = receiver.waitForStarted() && wait_for_name(kBaselineName, 10000) &&
                  play(kBaselineName, kBaselineName, keystrokes, warmup, &base);
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kBaselineName, "/", kBaselineName, "quit"), QDBus::Block,
        2000);
    receiver.waitForFinished(3000);
    if (!panelOk || !baseOk)
        return 1;

    std::printf("%d keystrokes (5 kimpanel signals + a host round trip each), %d warm-up\n",
                keystrokes, warmup);
    std::printf("%-9s latency median %7.3f ms  p99 %7.3f ms  receiver CPU %7.3f ms/keystroke\n",
                "panel", panel.medianMs, panel.p99Ms, panel.cpuMsPerKey);
    std::printf("%-9s latency median %7.3f ms  p99 %7.3f ms  receiver CPU %7.3f ms/keystroke\n",
                "baseline", base.medianMs, base.p99Ms, base.cpuMsPerKey);
    std::printf("ratio panel/baseline: median %.2f  p99 %.2f  CPU %.2f\n",
                panel.medianMs / base.medianMs, panel.p99Ms / base.p99Ms,
                base.cpuMsPerKey > 0 ? panel.cpuMsPerKey / base.cpuMsPerKey : 0.0);
    return 0;
}

#include "bench_keystroke.moc"
