// bench_startup [RUNS]: starts the panel and the baseline program RUNS times
// each and measures the time from exec() until the program's name appears on
// the session bus. The baseline also runs detached from its terminal as the
// panel is: that is the baseline the target (at most 1.75 x) is set against,
// as the panel must detach; the plain one shows what the detach alone costs.
// Run it on a private bus and display:
//   tests/support/isolate.sh build/bin/bench_startup 20
#include "../common/procinfo.h"
#include "app/process.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <csignal>
#include <cstring>
#include <fcntl.h>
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

// A panel whose name has left the bus may still be on its way out and hold
// the one-panel-per-machine lock; a new panel started then refuses to run.
bool wait_for_instance_lock_free(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    do {
        const int fd = ::open(kInstanceLockPath, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return true;
        struct flock probe;
        std::memset(&probe, 0, sizeof probe);
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        const bool free = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_UNLCK;
        ::close(fd);
        if (free)
            return true;
        QThread::msleep(2);
    } while (timer.elapsed() < timeoutMs);
    return false;
}

void reap_children()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Milliseconds from exec to the name on the bus; -1 on failure.
double measure_once(const QByteArray &program, const QString &name, const QString &iface,
                    const QString &quitMethod, const char *argument = nullptr)
{
    // A previous instance still on its way out would make this run look
    // instantaneous: wait until the name is free first.
    if (!wait_for_name(name, false, 20000)) {
        std::fprintf(stderr, "%s: the name of the previous run is still on the bus\n",
                     program.constData());
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program.constData(), program.constData(), argument, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    if (!wait_for_name(name, true, 20000)) {
        std::fprintf(stderr, "%s: its name did not appear on the bus\n", program.constData());
        return -1;
    }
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

    const QByteArray loadBefore = bench::load_average();
    const QString baselineName = QStringLiteral("com.tarnel.bench.baseline");
    auto measurePanel = [&] {
        if (!wait_for_instance_lock_free(20000)) {
            std::fprintf(stderr, "the previous panel still holds its lock\n");
            return -1.0;
        }
        return measure_once(panel, "com.tarnel.host", "com.tarnel.host", "slot_dbus_panel_exit");
    };
    // The panel detaches from its terminal before it does anything else; the
    // baseline is measured both as it is and detached the same way.
    auto measureBaseline = [&](const char *argument) {
        return measure_once(baseline, baselineName, baselineName, "quit", argument);
    };

    std::vector<double> panelMs, baselineMs, detachedMs;
    // One warm-up each so all start from a warm page cache.
    measurePanel();
    measureBaseline(nullptr);
    measureBaseline("--detach");
    for (int i = 0; i < runs; ++i) {
        const double p = measurePanel();
        const double b = measureBaseline(nullptr);
        const double d = measureBaseline("--detach");
        if (p < 0 || b < 0 || d < 0) {
            std::fprintf(stderr, "run %d failed (panel %.1f, baseline %.1f, detached %.1f)\n", i, p,
                         b, d);
            return 1;
        }
        panelMs.push_back(p);
        baselineMs.push_back(b);
        detachedMs.push_back(d);
    }
    const Stats ps = stats_of(panelMs);
    const Stats bs = stats_of(baselineMs);
    const Stats ds = stats_of(detachedMs);
    std::printf("start-up to name on the session bus, %d runs each (ms)\n", runs);
    auto row = [](const char *what, const Stats &st) {
        std::printf("%-19s median %7.1f  mean %7.1f  min %7.1f  max %7.1f\n", what, st.median,
                    st.mean, st.min, st.max);
    };
    row("panel", ps);
    row("baseline", bs);
    row("baseline, detached", ds);
    // The panel must detach from its terminal, so the baseline detached the
    // same way is the one its target is set against.
    const double plainRatio = ps.median / bs.median;
    const double detachedRatio = ps.median / ds.median;
    std::printf("ratio panel/baseline (median):          %.2f\n", plainRatio);
    std::printf("ratio panel/detached baseline (median): %.2f  (the detach alone %.1f ms)\n",
                detachedRatio, ds.median - bs.median);
    std::printf("target at most 1.75 x the detached baseline: %s\n",
                detachedRatio <= 1.75 ? "met" : "NOT MET");
    std::printf("load average (1, 5, 15 min): %s at the start, %s at the end\n",
                loadBefore.constData(), bench::load_average().constData());
    return 0;
}
