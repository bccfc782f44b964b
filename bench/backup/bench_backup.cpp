// bench_backup [MB] [DIR]
//
// Backs up and restores a lexicon of MB megabytes (default 200) through the
// backup worker and compares the times with `cp` of the same five files
// (cp to a directory and back), printing the ratios. Peak memory is read
// before and after: the worker copies through one 4 KiB buffer, so the
// figure must not grow with the lexicon.
//
// It works in a scratch HOME below DIR (default $TMPDIR or /tmp) and never
// touches the real one.
#include "backup/backupworker.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

long peak_rss_kib()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

bool write_pattern(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block(1 << 20, '\0');
    quint32 x = 2463534242u;
    for (qint64 done = 0; done < bytes; done += block.size()) {
        for (int i = 0; i < block.size(); i += 4) { // xorshift: incompressible
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            memcpy(block.data() + i, &x, 4);
        }
        const qint64 n = qMin<qint64>(block.size(), bytes - done);
        if (f.write(block.constData(), n) != n)
            return false;
    }
    return true;
}

double run_worker(int op, const QString &archive)
{
    BackupWorker w;
    int result = 0;
    QObject::connect(&w, &BackupWorker::signal_process_updated,
                     [&](int, int percentage) { result = percentage; });
    w.set_op_param(op, archive);
    QElapsedTimer t;
    t.start();
    w.slot_start_work();
    const double s = t.nsecsElapsed() / 1e9;
    if (result != 100) {
        std::fprintf(stderr, "bench_backup: operation %d failed\n", op);
        std::exit(1);
    }
    return s;
}

double run_cp(const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    if (QProcess::execute(QStringLiteral("cp"), args) != 0) {
        std::fprintf(stderr, "bench_backup: cp failed\n");
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    QTemporaryDir scratch(base + QStringLiteral("/bench-backup-XXXXXX"));
    if (mb <= 0 || !scratch.isValid()) {
        std::fprintf(stderr, "usage: bench_backup [MB] [DIR]\n");
        return 2;
    }
    const QString home = scratch.path() + QStringLiteral("/home");
    qputenv("HOME", home.toLocal8Bit());
    const QString data = home + QStringLiteral("/.local/tarnel");
    QDir().mkpath(data + QStringLiteral("/config"));
    Settings::init_const_data_member();
    Settings::load_all_setting_data_from_file();
    Settings::save_cur_used_lexicon_to_file(QStringLiteral("bench"));

    const QStringList files = {data + "/data/mb/bench/corelex.mb",
                               data + "/data/mb/bench/attach.mb", data + "/data/user_word.txt",
                               data + "/data/quick_table.txt", data + "/config/config.ini"};
    if (!write_pattern(files[0], mb * 1024 * 1024) || !write_pattern(files[1], 8 << 20) ||
        !write_pattern(files[2], 256 << 10) || !write_pattern(files[3], 64 << 10)) {
        std::fprintf(stderr, "bench_backup: cannot write the fixture\n");
        return 1;
    }
    const QString archive = scratch.path() + QStringLiteral("/a.bak");
    const QString cpDir = scratch.path() + QStringLiteral("/cp");
    QDir().mkpath(cpDir);

    // Warm the page cache once so both sides read from memory.
    run_cp(QStringList(files) << cpDir);

    const long rssBefore = peak_rss_kib();
    const double backup = run_worker(0, archive);
    const double restore = run_worker(1, archive);
    const long rssAfter = peak_rss_kib();

    const double cpOut = run_cp(QStringList(files) << cpDir);
    QStringList back;
    for (const QString &f : files)
        back << cpDir + "/" + QFileInfo(f).fileName();
    const double cpIn = run_cp(QStringList(back) << scratch.path());

    std::printf("lexicon: %lld MB, archive: %lld bytes\n", mb, QFileInfo(archive).size());
    std::printf("backup : %.3f s   cp out: %.3f s   ratio %.2f\n", backup, cpOut, backup / cpOut);
    std::printf("restore: %.3f s   cp in : %.3f s   ratio %.2f (restore syncs each file)\n",
                restore, cpIn, restore / cpIn);
    std::printf("peak RSS: %ld KiB before, %ld KiB after (growth %ld KiB)\n", rssBefore, rssAfter,
                rssAfter - rssBefore);
    return 0;
}
