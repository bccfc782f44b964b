/*
 * Finds the test's tree and files through environment variables, copies fixtures, reads and writes
 * files, and polls conditions against a deadline while processing Qt events, which
 * run_processing_events uses to wait for a program. DiskFull lowers the file-size limit while it
 * lives. MessageCapture instances form a stack through one global atomic pointer: each constructor
 * pushes itself and installs the shared static handler, and each destructor pops. Captures must
 * therefore be destroyed in the reverse order of their creation.
 */
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <csignal>

namespace testenv {

static QString env(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString home()
{
    return env("HOME");
}
QString data_dir()
{
    return home() + QStringLiteral("/.local/tarnel");
}
QString bin_dir()
{
    return env("TARNEL_BIN_DIR");
}
QString lib_dir()
{
    return env("TARNEL_LIB_DIR");
}
QString source_dir()
{
    return env("TARNEL_SOURCE_DIR");
}
QString build_dir()
{
    return env("TARNEL_BUILD_DIR");
}
QString fixture(const QString &relative)
{
    return source_dir() + QStringLiteral("/tests/fixtures/") + relative;
}

bool copy_fixture(const QString &relative, const QString &destDir, const QStringList &only)
{
    const QString from = fixture(relative);
    // Hidden files are included; directories are not listed, so write_file creates each file's
    // parents.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    bool any = false;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(from).relativeFilePath(path);
        // `only` is matched against the path relative to the fixture root, e.g. "sub/a.txt"; only
        // a README.md at the top level is skipped.
        if (rel == QLatin1String("README.md") || (!only.isEmpty() && !only.contains(rel)))
            continue;
        if (!write_file(destDir + QLatin1Char('/') + rel, read_file(path)))
            return false;
        any = true;
    }
    // An empty or missing fixture, or a filter that matches nothing, gives false.
    return any;
}

QString scratch_dir()
{
    QString base = env("TARNEL_TEST_WORKDIR");
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString dir = base + QStringLiteral("/scratch");
    QDir().mkpath(dir);
    return dir;
}

bool write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, as happens under DiskFull.
    return f.write(content) == content.size();
}

QByteArray read_file(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool wait_until(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        // One last check after the deadline, so a condition that turned true during the final
        // sleep still counts.
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from spinning when no events are pending.
        QThread::msleep(5);
    }
    return true;
}

DiskFull::DiskFull(rlim_t bytes)
{
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit small = m_old;
    small.rlim_cur = bytes;
    // Only the soft limit drops and the hard limit stays, so the destructor can raise it back;
    // ok() reports whether setrlimit succeeded.
    m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

DiskFull::~DiskFull()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

namespace {
std::atomic<MessageCapture *> g_capture{nullptr};
} // namespace

MessageCapture::MessageCapture(bool passOn) : m_passOn(passOn)
{
    m_outer = g_capture.exchange(this);
    m_previous = qInstallMessageHandler(handler);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
    g_capture.store(m_outer);
}

void MessageCapture::handler(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    // Walks from the innermost capture outwards; each one records the message, and a capture with
    // passOn false ends the walk, so outer captures never see it.
    for (MessageCapture *capture = g_capture.load(); capture; capture = capture->m_outer) {
        {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_messages.append({type, message});
        }
        if (!capture->m_passOn)
            return;
        // A capture whose m_previous is another handler forwards to it and stops; when it is this
        // same handler, calling it would start again at the innermost capture, so the loop moves
        // on to m_outer instead.
        if (capture->m_previous != handler) {
            capture->m_previous(type, context, message);
            return;
        }
    }
}

QStringList MessageCapture::lines(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const auto &m : m_messages)
        if (m.first == type)
            out << m.second;
    return out;
}

QStringList MessageCapture::problems() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const auto &m : m_messages)
        if (m.first == QtWarningMsg || m.first == QtCriticalMsg || m.first == QtFatalMsg)
            out << m.second;
    return out;
}

bool MessageCapture::has_problem(const QString &pattern) const
{
    const QRegularExpression re(pattern);
    for (const QString &line : problems())
        if (re.match(line).hasMatch())
            return true;
    return false;
}

void MessageCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
}

bool run_processing_events(const QString &program, const QStringList &args, int timeoutMs,
                           QString *error, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
        *error = program + QStringLiteral(" did not start");
        return false;
    }
    const QString command = program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    // Polling through wait_until rather than waitForFinished keeps this thread's event loop
    // running.
    if (!wait_until([&] { return p.state() == QProcess::NotRunning; }, timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        *error = command + QStringLiteral(" timed out: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = command + QStringLiteral(" failed: ") + out;
        return false;
    }
    return true;
}

} // namespace testenv
