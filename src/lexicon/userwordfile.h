// The user word file (~/.local/tarnel/data/user_word.txt) and the batch word
// files of the lexicon toolbox: reading, the rewrite rules and the writes.
// No widgets here, so the rules are tested directly.
//
// The file: line 1 "[UserWord]", then one "code=text" entry per line. Every
// rewrite replaces the file atomically (a temporary file in the same
// directory, then rename), so a failed write leaves the old file whole.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Splits UTF-8 file content at line feeds, keeping empty parts. A byte-order
// mark is dropped and CRLF read as LF, as a text-mode read would.
QStringList split_text_lines(const QByteArray &utf8);

// Sorts by UTF-16 code units, case-sensitive: capitals before lower case.
void sort_user_word_lines(QStringList &lines);

// The rewrite that adding, batch adding and the editor's save share: drop
// the header (only where it stands as a line of its own; an entry in its
// place is kept), drop repeated lines (the first stays), sort, put the
// header in front. Empty lines are dropped when written.
QStringList normalized_user_word_lines(QStringList lines);

// Writes every non-empty line followed by a line feed, replacing the file
// atomically. Logs and returns false on failure; *error (if given) then
// receives the system's reason.
bool write_text_lines_atomically(const QString &path, const QStringList &lines,
                                 QString *error = nullptr);
// Replaces the file with exactly these bytes, atomically.
bool write_file_atomically(const QString &path, const QByteArray &content,
                           QString *error = nullptr);

// Reads the whole file into lines; false (and a log entry "<path> open
// failed!") when it cannot be opened. A missing file reads as no lines when
// createIfMissing is set (the rewrite that follows creates it).
bool read_text_lines(const QString &path, QStringList *lines, bool createIfMissing);

// Writes the default file (header and 20 entries) when the file does not
// exist. Returns true when it wrote it.
bool create_default_user_word_file(const QString &path);

// One pair: code + "=" + word.
QString user_word_entry(const QString &word, const QString &code);

// What keeps a pair out of the file. Every way into it (the host service,
// the dialog, the batch files, the editor's save) applies this one rule, so
// that a pair is always exactly one line the engine reads as it was meant.
enum class UserWordFault
{
    None,
    EmptyWord, // empty or only white space
    BadWord,   // a line break or another control character
    EmptyCode,
    BadCode,    // a line break, a control character, white space or "="
    NotAnEntry, // a line without "="
};
UserWordFault check_user_word(const QString &word, const QString &code);
// A line of the file: code, "=", word, split at the first "=".
UserWordFault check_user_word_line(const QString &line);
// The index of the first line that is neither empty, nor the header, nor a
// valid pair, with its fault; -1 when every line is fine.
int find_invalid_user_word_line(const QStringList &lines, UserWordFault *fault);
// For the user: "词组不能为空！" and the like.
QString user_word_fault_message(UserWordFault fault);
// For the log, in English.
const char *user_word_fault_reason(UserWordFault fault);

// Appends the pair and rewrites the file normalised. False when the pair
// breaks the rule above (logged; the file is not touched) or the file could
// not be read or written.
bool add_user_word_to_file(const QString &path, const QString &word, const QString &code);
// Removes the first line equal to the pair, exactly; nothing else changes
// but the dropping of empty lines. *found tells whether it was there. A pair
// that breaks the rule is refused as in adding.
bool delete_user_word_from_file(const QString &path, const QString &word, const QString &code,
                                bool *found = nullptr);

// Batch word files (input of batch add and delete).
inline constexpr qint64 kBatchFileSizeLimit = 2097152; // files this large are ignored

// The entries "code=word" that a batch file's text yields, in file order:
//  - lines are trimmed; a line starting with "#" is a comment;
//  - "code=word word ...": exactly one "=", words split at ASCII spaces;
//  - "code word word ...": at least a code and one word;
//  - the code is one or more of the letters a to z, else the line is ignored;
//  - a line with a word that breaks the user word rule is refused whole, and
//    its number (from 1) added to *refusedLines.
QStringList parse_batch_word_text(const QString &text, QList<int> *refusedLines = nullptr);

// Adds (add) or deletes the entries in the user word file. Returns the count
// of entries added (every entry, repeats included) or deleted (those found),
// or -1 when the user word file could not be read or written. The file is
// rewritten only when the count is not 0.
int apply_batch_words(const QString &userWordPath, const QStringList &entries, bool add);
