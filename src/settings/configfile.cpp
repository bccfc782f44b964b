#include "settings/configfile.h"

#include "common/datadir.h"
#include "settings/configinicheck.h"
#include "settings/iniutf8codec.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <new>
#include <sys/stat.h>
#include <utility>

namespace configfile {

QString broken_copy_path()
{
    return config_ini_path() + QStringLiteral(".broken");
}

namespace {

// A file that cannot be read safely is moved aside as config.ini.broken: the
// user's text is kept, and the panel starts as on a fresh account.
Vetted move_aside(const QString &why)
{
    const QString path = config_ini_path();
    const QString keep = broken_copy_path();
    QFile::remove(keep);
    if (!QFile::rename(path, keep)) {
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << why
                             << "and cannot be moved aside; settings are not read or written";
        return Vetted::Unusable;
    }
    qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << why << "it is kept as" << keep;
    return Vetted::Missing;
}

} // namespace

Vetted vet()
{
    const QString path = config_ini_path();
    QFile file(path);
    if (!file.exists())
        return Vetted::Missing;
    if (file.size() > configini::kMaxFileSize)
        return move_aside(QStringLiteral("is too large to be a settings file!"));
    if (!file.open(QIODevice::ReadOnly))
        return Vetted::Clean; // QSettings cannot read it either
    const QByteArray text = file.read(configini::kMaxFileSize + 1);
    file.close();
    if (text.size() > configini::kMaxFileSize)
        return move_aside(QStringLiteral("is too large to be a settings file!"));

    const configini::CheckResult checked = configini::check(text);
    if (checked.unusable)
        return move_aside(QStringLiteral("holds stored values that cannot be read safely!"));
    if (checked.text == text)
        return Vetted::Clean;

    const QString keep = broken_copy_path();
    for (const QString &key : checked.refusedKeys)
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(key)
                             << "value is invalid! only a colour or a character may be stored "
                                "as a variant; the key is removed";
    if (checked.removedComments > 0)
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << checked.removedComments
                             << "comment(s) holding a stored variant are removed";
    QFile::remove(keep);
    QFile::copy(path, keep);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(checked.text) != checked.text.size() ||
        !out.commit()) {
        out.cancelWriting();
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                             << "cannot be rewritten without its invalid values; settings are "
                                "not read or written";
        return Vetted::Unusable;
    }
    qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                         << "had invalid values! the original is kept in" << keep;
    return Vetted::Cleaned;
}

ConfigIni::ConfigIni() : ConfigIni(vet()) {}

ConfigIni::ConfigIni(Vetted vetted) : m_vetted(vetted)
{
    QDir().mkpath(QFileInfo(config_ini_path()).absolutePath());
    open();
    // Every value is parsed here, inside the guard, instead of at the first
    // read or write. The check keeps Qt's variant decoder from damaged
    // input; this is the last line of defence should it still run out of
    // memory: the file is then handled as unreadable.
    try {
        (void)m_ini->allKeys();
    } catch (const std::bad_alloc &) {
        m_ini.reset();
        m_vetted = move_aside(QStringLiteral("could not be read (out of memory)!"));
        open();
    }
}

ConfigIni::~ConfigIni()
{
    m_ini->sync();
    const QByteArray now = read_config();
    if (now == m_before)
        return;
    int keyLines = 0;
    for (const QByteArray &line : now.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('['))
            ++keyLines;
    if (now.endsWith('\n') && keyLines == m_ini->allKeys().size())
        return;
    const QString path = config_ini_path();
    qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << "write failed!";
    QSaveFile back(path);
    if (m_before.isEmpty()) {
        QFile::remove(path); // there was none: a fresh start beats a cut file
    } else if (!back.open(QIODevice::WriteOnly) || back.write(m_before) != m_before.size() ||
               !back.flush() || !back.commit()) {
        back.cancelWriting();
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << "restore failed!";
    }
}

void ConfigIni::open()
{
    m_before = read_config();
    // A file that may not be parsed and cannot be moved away gets a
    // QSettings that reads nothing and cannot write (a path under a device
    // file): the panel runs on its absent values.
    const QString path =
        m_vetted == Vetted::Unusable ? QStringLiteral("/dev/null/config.ini") : config_ini_path();
    m_ini = std::make_unique<QSettings>(path, QSettings::IniFormat);
    m_ini->setIniCodec(IniUtf8Codec::instance());
}

QByteArray ConfigIni::read_config()
{
    QFile f(config_ini_path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QHash<QString, QString> values_of(QSettings &ini)
{
    QHash<QString, QString> values;
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys)
        values.insert(key, ini.value(key).toString());
    return values;
}

namespace {

struct KnownConfig
{
    bool valid = false;
    struct stat identity;
    QHash<QString, QString> values;
};
QMutex s_knownMutex;
KnownConfig s_known;

bool same_identity(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

void remember(QHash<QString, QString> values)
{
    QMutexLocker lock(&s_knownMutex);
    s_known.valid =
        ::stat(QFile::encodeName(config_ini_path()).constData(), &s_known.identity) == 0;
    s_known.values = std::move(values);
}

void forget()
{
    QMutexLocker lock(&s_knownMutex);
    s_known.valid = false;
    s_known.values.clear();
}

bool known_to_hold(const QString &key, const QString &text)
{
    QMutexLocker lock(&s_knownMutex);
    if (!s_known.valid)
        return false;
    struct stat now;
    if (::stat(QFile::encodeName(config_ini_path()).constData(), &now) != 0 ||
        !same_identity(now, s_known.identity))
        return false;
    const auto it = s_known.values.constFind(key);
    return it != s_known.values.constEnd() && *it == text;
}

} // namespace configfile
