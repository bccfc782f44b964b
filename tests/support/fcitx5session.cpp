/*
 * Drives a real fcitx 5 through child processes: the session script under bash, xdotool for keys,
 * and gdbus for the controller. Each one goes through run(), which keeps processing events while
 * it waits and leaves the failure text in m_error. What the script produces is read back from
 * files in m_dir: client.txt, fcitx5.log and fcitx5.pid. start() comes before focus(), activate()
 * and typing. stop() runs the script's stop only after a start, and the destructor calls it.
 */
#include "fcitx5session.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>

// An empty dir falls back to a subdirectory of the scratch directory. mkpath creates it with its
// parents and does nothing if it already exists.
Fcitx5Session::Fcitx5Session(const QString &dir)
    : m_dir(dir.isEmpty() ? testenv::scratch_dir() + QStringLiteral("/fcitx5-session") : dir)
{
    QDir().mkpath(m_dir);
}

Fcitx5Session::~Fcitx5Session()
{
    stop();
}

QString Fcitx5Session::root()
{
    // The root lies in the build tree, not in m_dir, so every session of a build shares the
    // unpacked packages.
    return testenv::build_dir() + QStringLiteral("/fcitx5-root");
}

bool Fcitx5Session::run(const QString &program, const QStringList &args, int timeoutMs,
                        QString *output)
{
    // A panel in this thread must keep answering fcitx while the script waits.
    return testenv::run_processing_events(program, args, timeoutMs, &m_error, output);
}

static QString script()
{
    return testenv::source_dir() + QStringLiteral("/tests/support/fcitx5-session.sh");
}

bool Fcitx5Session::start(const QString &clientGeometry)
{
    // The flag is set before the script runs, so a start that fails halfway is still stopped by
    // stop() and the destructor.
    m_started = true;
    // The script takes its arguments in this order: verb, session directory, package root, then
    // the optional geometry.
    QStringList args{script(), QStringLiteral("start"), m_dir, root()};
    if (!clientGeometry.isEmpty())
        args << clientGeometry;
    // The first run of a build tree downloads and unpacks the packages.
    return run(QStringLiteral("bash"), args, 120000);
}

bool Fcitx5Session::focus()
{
    return run(QStringLiteral("bash"), {script(), QStringLiteral("focus"), m_dir}, 30000);
}

bool Fcitx5Session::activate()
{
    return run(QStringLiteral("bash"), {script(), QStringLiteral("activate"), m_dir}, 30000);
}

void Fcitx5Session::stop()
{
    if (!m_started)
        return;
    // The flag is cleared first, so a second stop(), or the destructor after an explicit stop(),
    // runs nothing.
    m_started = false;
    run(QStringLiteral("bash"), {script(), QStringLiteral("stop"), m_dir}, 20000);
}

bool Fcitx5Session::type(const QString &text)
{
    // There are 40 ms between typed keys.
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text},
               20000);
}

bool Fcitx5Session::key(const QString &keysyms)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("key"), keysyms}, 20000);
}

QString Fcitx5Session::client_text() const
{
    return QString::fromUtf8(testenv::read_file(m_dir + QStringLiteral("/client.txt")));
}

QString Fcitx5Session::log() const
{
    return QString::fromUtf8(testenv::read_file(m_dir + QStringLiteral("/fcitx5.log")));
}

long Fcitx5Session::pid() const
{
    // A missing or empty pid file yields empty text, and toLong() then returns 0, which running()
    // counts as not running.
    return QString::fromLatin1(testenv::read_file(m_dir + QStringLiteral("/fcitx5.pid")))
        .trimmed()
        .toLong();
}

bool Fcitx5Session::running() const
{
    const long p = pid();
    // kill() with signal 0 only tests that the pid exists. The /proc exe link must also end in
    // "/fcitx5", so a pid reused by another program counts as not running.
    return p > 0 && ::kill(pid_t(p), 0) == 0 &&
           QFile::exists(QStringLiteral("/proc/%1/exe").arg(p)) &&
           QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(p))
               .endsWith(QLatin1String("/fcitx5"));
}

QString Fcitx5Session::controller_output(const QStringList &methodAndArgs)
{
    QString out;
    QStringList args{QStringLiteral("call"),
                     QStringLiteral("--session"),
                     QStringLiteral("-d"),
                     QStringLiteral("org.fcitx.Fcitx5"),
                     QStringLiteral("-o"),
                     QStringLiteral("/controller"),
                     QStringLiteral("-m"),
                     QStringLiteral("org.fcitx.Fcitx.Controller1.") + methodAndArgs.value(0)};
    args << methodAndArgs.mid(1);
    // A failed or timed-out gdbus call gives an empty string, not its partial output.
    if (!run(QStringLiteral("gdbus"), args, 10000, &out))
        return QString();
    return out.trimmed();
}

QString Fcitx5Session::config(const QString &what)
{
    return controller_output(
        {QStringLiteral("GetConfig"), QStringLiteral("fcitx://config/") + what});
}

QString Fcitx5Session::controller(const QString &method)
{
    const QString out = controller_output({method});
    // "('kimpanel',)"
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\('([^']*)',\\)")).match(out);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString Fcitx5Session::current_ui()
{
    return controller(QStringLiteral("CurrentUI"));
}

QString Fcitx5Session::current_input_method()
{
    return controller(QStringLiteral("CurrentInputMethod"));
}
