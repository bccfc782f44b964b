/*
 * Reads, checks and rewrites the user word file, a UTF-8 text of code=word lines under a header
 * line. Reading goes through split_text_lines, and every change rewrites the whole file through
 * write_file_atomically, which commits an AtomicFile with a sync to disk. Additions are normalised
 * (header dropped, repeats removed, lines sorted, header put back first), while deletions take out
 * single lines and keep the order. check_user_word is the rule for one pair, and single edits,
 * batch parsing and find_invalid_user_word_line all use it.
 */
#include "lexicon/userwordfile.h"

#include "common/atomicfile.h"
#include "common/datadir.h"
#include "lexicon/defaultfiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

QStringList split_text_lines(const QByteArray &utf8)
{
    QByteArray bytes = utf8;
    // The UTF-8 byte order mark is removed so that the first line can compare equal to the header.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Only CRLF pairs are folded, and a lone CR stays in its line: "a=b\r\nc=d\n" splits into
    // "a=b", "c=d" and a trailing empty string.
    bytes.replace("\r\n", "\n");
    // The whole array: QString::fromUtf8(QByteArray) stops at the first zero
    // byte, and a rewrite would then drop every line after it.
    return QString::fromUtf8(bytes.constData(), bytes.size()).split(QLatin1Char('\n'));
}

void sort_user_word_lines(QStringList &lines)
{
    // QString's operator< compares UTF-16 code units, case-sensitively.
    std::sort(lines.begin(), lines.end());
}

// Keeps the first copy of each line in its original order, and the set makes each check a lookup
// instead of a scan.
static void remove_repeats(QStringList &lines)
{
    QSet<QString> seen;
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &line : qAsConst(lines))
        if (!seen.contains(line)) {
            seen.insert(line);
            kept << line;
        }
    lines = kept;
}

// For example, header, "b=x", "a=y", "b=x" becomes header, "a=y", "b=x". Empty lines sort just
// after the header, and write_text_lines_atomically drops them.
QStringList normalized_user_word_lines(QStringList lines)
{
    // Only a header is dropped: a file whose first line is an entry keeps it.
    // A header line anywhere else would be sorted among the entries, where it
    // means nothing, so it goes too.
    lines.removeAll(QString(kUserWordHeader));
    remove_repeats(lines);
    sort_user_word_lines(lines);
    lines.prepend(QString(kUserWordHeader));
    return lines;
}

// Where a save of path goes: a symbolic link is followed to the file it
// names, so that the link stays a link (a user may keep the file elsewhere).
static QString save_target(const QString &path)
{
    QFileInfo info(path);
    // A loop of links would never end, so the walk stops after 128 steps, and a name that is still
    // a link after that is saved as given.
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Why the file cannot be replaced at all: a file made read-only stays as it
// is, and a directory is never a file to save.
static QString refusal(const QString &target)
{
    const QFileInfo existing(target);
    // The refusal comes before any temporary file is made, so a read-only file or a directory is
    // reported without touching anything.
    if (existing.exists() && !existing.isWritable())
        return QStringLiteral("Existing file %1 is not writable").arg(target);
    if (existing.isDir())
        return QStringLiteral("Filename refers to a directory");
    return QString();
}

bool write_file_atomically(const QString &path, const QByteArray &content, QString *error)
{
    // Missing parent directories are made first so that a file in a new directory can be created.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString target = save_target(path);
    AtomicFile file;
    std::string why; // the writer's own English text; the log gives the system's reason
    QString reason = refusal(target);
    // The file is opened only when nothing refused it, and the reason then comes from the writer's
    // system error number.
    if (reason.isEmpty() && !file.open(QFile::encodeName(target).constData(), why))
        reason = qt_error_string(file.error_number());
    if (!reason.isEmpty()) {
        qWarning().noquote() << path << " open failed!" << reason;
        if (error)
            *error = reason;
        return false;
    }
    if (!file.write(content.constData(), std::size_t(content.size())) ||
        !file.commit(AtomicFile::Sync::ToDisk, why)) {
        reason = qt_error_string(file.error_number());
        qWarning().noquote() << path << " write failed!" << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool write_text_lines_atomically(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray content;
    // Every non-empty line ends with a line feed, the last one included, so blank lines never
    // reach the file.
    for (const QString &line : lines)
        if (!line.isEmpty())
            content += line.toUtf8() + '\n';
    return write_file_atomically(path, content, error);
}

bool read_text_lines(const QString &path, QStringList *lines, bool createIfMissing)
{
    QFile file(path);
    // A missing file reads as an empty list, which lets an add or delete start from nothing.
    if (createIfMissing && !file.exists()) {
        // The rewrite that follows creates it (and its directory).
        lines->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << path << " open failed!";
        return false;
    }
    *lines = split_text_lines(file.readAll());
    return true;
}

bool create_default_user_word_file(const QString &path)
{
    // An existing file is never overwritten, and in that case the function returns false.
    if (QFileInfo::exists(path))
        return false;
    return write_file_atomically(path, default_user_word_file());
}

QString user_word_entry(const QString &word, const QString &code)
{
    // The code comes first: word "你好" with code "nh" gives "nh=你好".
    return QStringLiteral("%1=%2").arg(code, word);
}

static bool is_line_break_or_control(QChar c)
{
    // Cc holds the C0 and C1 controls (line feed, carriage return, tab, NUL,
    // NEL ...); U+2028 and U+2029 break lines too.
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

UserWordFault check_user_word(const QString &word, const QString &code)
{
    // Trimming makes a word of spaces only count as empty.
    if (word.trimmed().isEmpty())
        return UserWordFault::EmptyWord;
    for (const QChar c : word)
        if (is_line_break_or_control(c))
            return UserWordFault::BadWord;
    if (code.isEmpty())
        return UserWordFault::EmptyCode;
    // The code may not hold "=" because the first "=" splits a line, but the word may: in "ab=c=d"
    // the code is "ab" and the word is "c=d".
    for (const QChar c : code)
        if (is_line_break_or_control(c) || c.isSpace() || c == QLatin1Char('='))
            return UserWordFault::BadCode;
    return UserWordFault::None;
}

UserWordFault check_user_word_line(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return UserWordFault::NotAnEntry;
    return check_user_word(line.mid(eq + 1), line.left(eq));
}

int find_invalid_user_word_line(const QStringList &lines, UserWordFault *fault)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Empty lines and header lines are skipped wherever they stand, and the index returned is
        // zero-based.
        if (line.isEmpty() || line == kUserWordHeader)
            continue;
        const UserWordFault f = check_user_word_line(line);
        if (f != UserWordFault::None) {
            if (fault)
                *fault = f;
            return i;
        }
    }
    return -1;
}

QString user_word_fault_message(UserWordFault fault)
{
    switch (fault) {
    case UserWordFault::EmptyWord:
        return QStringLiteral("词组不能为空！");
    case UserWordFault::BadWord:
        return QStringLiteral("词组不能含有换行或控制字符！");
    case UserWordFault::EmptyCode:
        return QStringLiteral("编码不能为空！");
    case UserWordFault::BadCode:
        return QStringLiteral("编码不能含有换行、控制字符、空白或“=”！");
    case UserWordFault::NotAnEntry:
        return QStringLiteral("不是“编码=词组”的形式！");
    case UserWordFault::None:
        break;
    }
    return QString();
}

const char *user_word_fault_reason(UserWordFault fault)
{
    switch (fault) {
    case UserWordFault::EmptyWord:
        return "the word is empty";
    case UserWordFault::BadWord:
        return "the word holds a line break or a control character";
    case UserWordFault::EmptyCode:
        return "the code is empty";
    case UserWordFault::BadCode:
        return "the code holds a line break, a control character, white space or \"=\"";
    case UserWordFault::NotAnEntry:
        return "the line holds no \"=\"";
    case UserWordFault::None:
        break;
    }
    // None has no reason, so it yields an empty text.
    return "";
}

// Logs a pair that may not be stored. The texts are quoted with escapes, so
// a line break in them shows as "\n" instead of breaking the log.
static bool refuse_user_word(const QString &word, const QString &code)
{
    const UserWordFault fault = check_user_word(word, code);
    if (fault == UserWordFault::None)
        return false;
    qWarning().nospace() << "user word " << word << " with code " << code
                         << " is invalid! refused: " << user_word_fault_reason(fault);
    return true;
}

bool add_user_word_to_file(const QString &path, const QString &word, const QString &code)
{
    if (refuse_user_word(word, code))
        return false;
    QStringList lines;
    if (!read_text_lines(path, &lines, true))
        return false;
    lines << user_word_entry(word, code);
    return write_text_lines_atomically(path, normalized_user_word_lines(lines));
}

bool delete_user_word_from_file(const QString &path, const QString &word, const QString &code,
                                bool *found)
{
    QStringList lines;
    if (found)
        *found = false;
    if (refuse_user_word(word, code) || !read_text_lines(path, &lines, true))
        return false;
    // Only the first matching line goes, so a repeated entry keeps its other copies, and the rest
    // of the file is neither sorted nor deduplicated.
    const int at = lines.indexOf(user_word_entry(word, code));
    if (at >= 0)
        lines.removeAt(at);
    if (found)
        *found = at >= 0;
    return write_text_lines_atomically(path, lines);
}

static bool is_batch_code(const QString &code)
{
    // Batch codes are limited to lowercase a to z, and any other code skips its line without being
    // reported.
    if (code.isEmpty())
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    return true;
}

QStringList parse_batch_word_text(const QString &text, QList<int> *refusedLines)
{
    QStringList entries;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        // Lines are trimmed first, so a "#" comment may be indented.
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString code;
        QStringList words;
        if (line.contains(QLatin1Char('='))) {
            const QStringList parts = line.split(QLatin1Char('='));
            // A line with two or more "=" is skipped without being listed as refused.
            if (parts.size() != 2)
                continue;
            code = parts[0].trimmed();
            words = parts[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else {
            // Without "=", the first token is the code: "nh 你好 您好" gives "nh=你好" and "nh=您好".
            words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() < 2)
                continue;
            code = words.takeFirst();
        }
        if (!is_batch_code(code))
            continue;
        // One bad word refuses the whole line, and the number recorded is one-based.
        const bool refused = std::any_of(words.begin(), words.end(), [&](const QString &word) {
            return check_user_word(word, code) != UserWordFault::None;
        });
        if (refused) {
            if (refusedLines)
                *refusedLines << n + 1;
            continue;
        }
        for (const QString &word : qAsConst(words))
            entries << user_word_entry(word, code);
    }
    return entries;
}

int apply_batch_words(const QString &userWordPath, const QStringList &entries, bool add)
{
    QStringList lines;
    if (!read_text_lines(userWordPath, &lines, true))
        return -1;
    int count = 0;
    if (add) {
        lines << entries;
        // The count is the number of entries offered, even when normalising then merges repeats or
        // lines already in the file.
        count = entries.size();
        lines = normalized_user_word_lines(lines);
    } else {
        for (const QString &entry : entries) {
            const int at = lines.indexOf(entry);
            if (at >= 0) {
                lines.removeAt(at);
                ++count;
            }
        }
    }
    // Nothing is written when the count is zero, so an add of no entries or a delete that matched
    // nothing leaves the file untouched and returns 0.
    if (count != 0 && !write_text_lines_atomically(userWordPath, lines))
        return -1;
    return count;
}
