// bench_startup [RUNS]: starts the panel and the baseline program RUNS times
// each and measures the time from exec() until the program's name appears on
// the session bus. Run it on a private bus and display:
//   tests/support/isolate.sh build/bin/bench_startup 20
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool wait_for_name(const QString &name, bool registered, int timeoutMs)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (bus->isServiceRegistered(name) == registered)
        return true;
    QDBusServiceWatcher watcher(name, QDBusConnection::sessionBus(),
                                registered ? QDBusServiceWatcher::WatchForRegistration
                                           : QDBusServiceWatcher::WatchForUnregistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (bus->isServiceRegistered(name) != registered)
        loop.exec();
    return bus->isServiceRegistered(name) == registered;
}

void reap_children()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Milliseconds from exec to the name on the bus; -1 on failure.
double measure_once(const QByteArray &program, const QString &name, const QString &iface,
                    const QString &quitMethod)
{
    // A previous instance still on its way out would make this run look
    // instantaneous: wait until the name is free first.
    if (!wait_for_name(name, false, 20000))
        return -1;
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    if (!wait_for_name(name, true, 20000))
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    QDBusMessage quit = QDBusMessage::createMethodCall(name, "/", iface, quitMethod);
    QDBusConnection::sessionBus().call(quit, QDBus::Block, 10000);
    wait_for_name(name, false, 10000);
    reap_children();
    return ms;
}

struct Stats
{
    double median = 0, mean = 0, min = 0, max = 0;
};

Stats stats_of(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    double sum = 0;
    for (double x : v)
        sum += x;
    s.mean = sum / v.size();
    s.min = v.front();
    s.max = v.back();
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString binDir = QCoreApplication::applicationDirPath();
    const QByteArray panel = (binDir + "/tarnel-panel").toLocal8Bit();
    const QByteArray baseline = (binDir + "/bench_baseline_panel").toLocal8Bit();

    std::vector<double> panelMs, baselineMs;
    // One warm-up each so both start from a warm page cache.
    measure_once(panel, "com.tarnel.host", "com.tarnel.host", "slot_dbus_panel_exit");
    measure_once(baseline, "com.tarnel.bench.baseline", "com.tarnel.bench.baseline", "quit");
    for (int i = 0; i < runs; ++i) {
        const double p =
            measure_once(panel, "com.tarnel.host", "com.tarnel.host", "slot_dbus_panel_exit");
        const double b = measure_once(baseline, "com.tarnel.bench.baseline",
                                      "com.tarnel.bench.baseline", "quit");
        if (p < 0 || b < 0) {
            std::fprintf(stderr, "run %d failed (panel %.1f, baseline %.1f)\n", i, p, b);
            return 1;
        }
        panelMs.push_back(p);
        baselineMs.push_back(b);
    }
    const Stats ps = stats_of(panelMs);
    const Stats bs = stats_of(baselineMs);
    std::printf("start-up to name on the session bus, %d runs each (ms)\n", runs);
    std::printf("%-10s median %7.1f  mean %7.1f  min %7.1f  max %7.1f\n", "panel", ps.median,
                ps.mean, ps.min, ps.max);
    std::printf("%-10s median %7.1f  mean %7.1f  min %7.1f  max %7.1f\n", "baseline", bs.median,
                bs.mean, bs.min, bs.max);
    std::printf("ratio panel/baseline (median): %.2f\n", ps.median / bs.median);
    return 0;
}
