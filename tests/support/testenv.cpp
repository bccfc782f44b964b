#include "testenv.h"

#include "resources/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace testenv

// Every test program sees the compiled-in style sheets and pictures, as the
// panel does.
static void register_resources() { tarnel_init_resources(); }
Q_COREAPP_STARTUP_FUNCTION(register_resources)
