/*
 * Locates and writes the files the text editor works on and turns code tables to and from text.
 * table_edit_path picks the file for a mode, placing code-table text in the private directory from
 * table_text_dir; export_table_text fills it from the table in use, read_table_file loads it, and
 * save_table_text checks and writes the edited text back, converting code tables with txt2mb and
 * setting change flags in Settings. Failures come back through TableSaveFailure as a file and a
 * reason.
 */
#include "lexicon/tablefile.h"

#include "common/datadir.h"
#include "convert/tarnelconversiontool.h"
#include "lexicon/defaultfiles.h"
#include "lexicon/userwordfile.h"
#include "settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any mode but the Wubi table maps to attach.mb; the callers here pass only code-table modes.
QString table_in_use_for(TextEditMode mode)
{
    return table_in_use_path(mode == EDIT_WUBI_TABLE ? QStringLiteral("corelex.mb")
                                                     : QStringLiteral("attach.mb"));
}

// Fills the out-parameter when given and returns false, so each failing branch is a single return.
bool failed(TableSaveFailure *failure, const QString &file, const QString &reason)
{
    if (failure)
        *failure = {file, reason};
    return false;
}

} // namespace

// Example: XDG_RUNTIME_DIR=/run/user/1000 gives /run/user/1000/tarnel; unset or not a directory,
// uid 1000 gives the system temporary path plus /tarnel-1000.
QString table_text_dir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString dir = !runtime.isEmpty() && QFileInfo(runtime).isDir()
                            ? runtime + QStringLiteral("/tarnel")
                            : QDir::tempPath() + QStringLiteral("/tarnel-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(dir);
    // An existing name passes here and is checked below; any other mkdir error returns empty,
    // which table_edit_path passes on.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning().noquote() << dir << " create failed!";
        return QString();
    }
    // Someone else may have made the name first in a shared temporary
    // directory: use it only if it is our own directory and nobody else's.
    struct stat st
    {
    };
    // lstat does not follow links, so a symbolic link at that name fails the directory test.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        qWarning().noquote() << dir << " is invalid!";
        return QString();
    }
    // Group and other permission bits are cleared; a failing chmod rejects the directory.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        qWarning().noquote() << dir << " is invalid!";
        return QString();
    }
    return dir;
}

// Writes nothing when the file exists, so user edits survive.
void create_quick_table_file_if_missing()
{
    const QString quickTable = quick_table_file_path();
    if (!QFileInfo::exists(quickTable))
        write_file_atomically(quickTable, default_quick_table_file());
}

QString table_in_use_path(const QString &fileName)
{
    return lexicon_table_path(Settings::get_cur_used_lexicon(), fileName);
}

bool is_code_table_mode(TextEditMode mode)
{
    return mode == EDIT_WUBI_TABLE || mode == EDIT_PINYIN_TABLE;
}

QString table_edit_path(TextEditMode mode)
{
    switch (mode) {
    case EDIT_USER_WORD:
        return user_word_file_path();
    case EDIT_QUICK_TABLE:
        return quick_table_file_path();
    case EDIT_SETTING:
        return config_ini_path();
    case EDIT_WUBI_TABLE:
    case EDIT_PINYIN_TABLE: {
        const QString dir = table_text_dir();
        if (dir.isEmpty())
            return QString();
        return dir + (mode == EDIT_WUBI_TABLE ? QStringLiteral("/tarnel_sys.txt")
                                              : QStringLiteral("/tarnel_pinyin.txt"));
    }
    }
    return QString();
}

// The checks short-circuit, so mb2txt runs only for a code-table mode and a non-empty path.
bool export_table_text(TextEditMode mode, const QString &textPath)
{
    int count = 0;
    const bool ok = is_code_table_mode(mode) && !textPath.isEmpty() &&
                    mb2txt(textPath.toUtf8().constData(),
                           table_in_use_for(mode).toUtf8().constData(), &count) != 0;
    if (!ok)
        qWarning().noquote() << "convert mb to txt failed!" << tarnel_conversion_last_error();
    return ok;
}

bool read_table_file(const QString &path, QString *text)
{
    QFile file(path);
    // Opening read-write also fails on a file the user cannot write, and creates one that is
    // missing.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Text)) {
        qWarning().noquote() << path << " open failed!";
        return false;
    }
    // Sized: fromUtf8(QByteArray) would stop at a zero byte.
    const QByteArray content = file.readAll();
    *text = QString::fromUtf8(content.constData(), content.size());
    return true;
}

bool save_table_text(TextEditMode mode, const QString &path, const QString &text,
                     TableSaveFailure *failure)
{
    if (path.isEmpty())
        return failed(failure, QStringLiteral("-"), QStringLiteral("没有可写入的文件"));
    QString error;
    // Settings flags are set or settings reloaded only after a successful write, so a failed save
    // leaves them untouched.
    switch (mode) {
    case EDIT_USER_WORD: {
        // Every line must be a pair the engine reads as meant; one that is
        // not keeps the whole text out of the file.
        const QStringList lines = text.split(QLatin1Char('\n'));
        UserWordFault fault = UserWordFault::None;
        const int bad = find_invalid_user_word_line(lines, &fault);
        if (bad >= 0) {
            // bad is a zero-based index, negative when all lines pass; bad + 1 is the line number
            // shown.
            qWarning().nospace() << qUtf8Printable(path) << " line " << bad + 1 << " "
                                 << lines.at(bad) << " is invalid! "
                                 << user_word_fault_reason(fault);
            // Example: a bad line of 50 characters is shown as its first 40 followed by "……".
            constexpr int kShown = 40;
            const QString shown = lines.at(bad).size() > kShown
                                      ? lines.at(bad).left(kShown) + QStringLiteral("……")
                                      : lines.at(bad);
            return failed(failure, path,
                          QStringLiteral("第%1行“%2”%3")
                              .arg(bad + 1)
                              .arg(shown, user_word_fault_message(fault)));
        }
        // The lines written are the normalized form, not the text as typed.
        if (!write_text_lines_atomically(path, normalized_user_word_lines(lines), &error))
            return failed(failure, path, error);
        return true;
    }
    case EDIT_QUICK_TABLE:
        if (!write_file_atomically(path, text.toUtf8(), &error))
            return failed(failure, path, error);
        Settings::save_quickTable_change_flg_to_file(1);
        return true;
    case EDIT_SETTING:
        if (!write_file_atomically(path, text.toUtf8(), &error))
            return failed(failure, path, error);
        Settings::load_all_setting_data_from_file();
        return true;
    case EDIT_WUBI_TABLE:
    case EDIT_PINYIN_TABLE: {
        // The text is saved first because txt2mb reads it from path.
        if (!write_file_atomically(path, text.toUtf8(), &error))
            return failed(failure, path, error);
        // txt2mb replaces the table in use only with a complete new table;
        // text it refuses leaves the table as it was.
        const QString table = table_in_use_for(mode);
        int count = 0;
        if (!txt2mb(path.toUtf8().constData(), table.toUtf8().constData(), &count)) {
            const QString why = QString::fromUtf8(tarnel_conversion_last_error());
            qWarning().noquote() << "convert txt to mb failed!" << why;
            return failed(failure, table,
                          QStringLiteral("码表文本格式错误，或码表无法写入（%1）").arg(why));
        }
        Settings::save_ime_table_changed_flg_to_file(1);
        return true;
    }
    }
    return failed(failure, path, QStringLiteral("没有可写入的文件"));
}
