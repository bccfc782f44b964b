/*
 * Builds every per-user path by appending a fixed relative path to $HOME/.local/tarnel. Also
 * checks names that become one directory level of such a path, and falls back to the default name
 * with a warning.
 */
#include "common/datadir.h"

#include <QDebug>

QString tarnel_data_dir()
{
    // An unset HOME gives an empty prefix, so the result starts at "/.local/tarnel".
    return QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.local/tarnel");
}

QString tarnel_data_path(const QString &relative)
{
    // relative is appended as given, with one "/" between; for example "log.txt" gives
    // "$HOME/.local/tarnel/log.txt".
    return tarnel_data_dir() + QLatin1Char('/') + relative;
}

QString config_ini_path()
{
    return tarnel_data_path(QStringLiteral("config/config.ini"));
}

QString log_file_path()
{
    return tarnel_data_path(QStringLiteral("log.txt"));
}

QString user_word_file_path()
{
    return tarnel_data_path(QStringLiteral("data/user_word.txt"));
}

QString quick_table_file_path()
{
    return tarnel_data_path(QStringLiteral("data/quick_table.txt"));
}

QString setting_tips_file_path()
{
    return tarnel_data_path(QStringLiteral("data/setting_tips.txt"));
}

QString dict_db_path()
{
    return tarnel_data_path(QStringLiteral("data/dict/青禾汉语词典.db"));
}

QString help_page_path()
{
    return tarnel_data_path(QStringLiteral("help/help.html"));
}

QString backup_dir()
{
    return tarnel_data_path(QStringLiteral("backup"));
}

QString lexicon_root_dir()
{
    return tarnel_data_path(QStringLiteral("data/mb"));
}

QString lexicon_dir_for(const QString &name)
{
    return lexicon_root_dir() + QLatin1Char('/') + name;
}

QString lexicon_table_path(const QString &name, const QString &fileName)
{
    return lexicon_dir_for(name) + QLatin1Char('/') + fileName;
}

QString skin_root_dir()
{
    return tarnel_data_path(QStringLiteral("skin/"));
}

QString skin_dir_for(const QString &skinId)
{
    // skin_root_dir() already ends with "/", so for example "dark" gives ".../skin/dark/".
    return skin_root_dir() + skinId + QLatin1Char('/');
}

bool is_valid_data_dir_name(const QString &name)
{
    // For example "dark" passes, while "", "..", "a/b" and a name holding U+0000 fail.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString valid_data_dir_name_or_default(const QString &name, const QString &what)
{
    if (is_valid_data_dir_name(name))
        return name;
    // Quoted with escapes: the name may hold anything, line breaks included.
    qWarning().nospace() << name << " is invalid as " << qUtf8Printable(what) << "! \""
                         << kDefaultDataDirName << "\" is used instead";
    return QString::fromLatin1(kDefaultDataDirName);
}
