#include "app/logging.h"

#include <QDateTime>
#include <QDebug>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The handler works on a raw descriptor rather than QFile: Qt's file classes
// may report problems through qWarning(), which would re-enter the handler
// while it holds the non-recursive mutex.
QMutex logMutex;
int logFd = -1;
QByteArray logPath;
QtMessageHandler previousHandler = nullptr;
bool handlerInstalled = false;

int open_for_append(const QByteArray &path)
{
    return ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

void write_all(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += n;
        left -= n;
    }
}

} // namespace

QString log_level_name(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    case QtInfoMsg:
        return QStringLiteral("Info");
    }
    return QString();
}

QString format_log_entry(const QString &timestamp, QtMsgType type, const char *file,
                         const char *function, int line, const QString &message)
{
    // Filled one placeholder after another, like QString::arg chains would,
    // but without letting a "%1" inside a message or path be substituted.
    QString entry;
    entry.reserve(48 + message.size());
    entry += QLatin1String("\n[");
    entry += timestamp;
    entry += QLatin1String("][");
    entry += log_level_name(type);
    entry += QLatin1String("](");
    entry += QString::fromUtf8(file ? file : "");
    entry += QLatin1Char(':');
    entry += QString::fromUtf8(function ? function : "");
    entry += QLatin1Char(':');
    entry += QString::number(line);
    entry += QLatin1String(") ");
    entry += message;
    return entry;
}

void qdebug_msg_handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss zzz"));
    const QByteArray entry =
        format_log_entry(stamp, type, context.file, context.function, context.line, message)
            .toUtf8();

    QMutexLocker lock(&logMutex);
    if (logFd < 0)
        return;
    struct stat st;
    if (::stat(logPath.constData(), &st) != 0) {
        // Somebody removed the file: start a fresh one.
        ::close(logFd);
        logFd = open_for_append(logPath);
        if (logFd < 0)
            return;
    }
    if (::fstat(logFd, &st) == 0 && st.st_size > kLogSizeLimit) {
        // The whole log is dropped at once; nothing is rotated.
        if (::ftruncate(logFd, 0) != 0) {
            // Nothing sensible to do but keep writing.
        }
    }
    write_all(logFd, entry);
}

bool open_log_file(const QString &path)
{
    qSetMessagePattern(QStringLiteral("[%{time hh:mm:ss zzz}](%{function}): %{message}"));
    const QByteArray encoded = path.toLocal8Bit();
    const int fd = open_for_append(encoded);
    if (fd < 0) {
        qWarning() << path << "open failed!";
        return false;
    }
    {
        QMutexLocker lock(&logMutex);
        if (logFd >= 0)
            ::close(logFd);
        logFd = fd;
        logPath = encoded;
    }
    if (!handlerInstalled) {
        previousHandler = qInstallMessageHandler(qdebug_msg_handler);
        handlerInstalled = true;
    }
    return true;
}

void close_log_file()
{
    if (handlerInstalled) {
        qInstallMessageHandler(previousHandler);
        handlerInstalled = false;
    }
    QMutexLocker lock(&logMutex);
    if (logFd >= 0)
        ::close(logFd);
    logFd = -1;
}
