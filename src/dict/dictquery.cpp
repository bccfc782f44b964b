/*
 * Answers the dictionary windows' questions from two sources: a SQLite database whose Library
 * table maps a code to an encoded explanation blob, and a character table compiled into the
 * program. Each database method opens its own connection with open_dict, runs one or two
 * statements held in Statement objects, and closes the connection with close_dict once those
 * statements are finalized. Character lookups go through wbpy_table, a hash built once per process
 * on first use and only read afterwards, which each DictQuery reaches through its m_wbpyTable
 * pointer.
 */
#include "dict/dictquery.h"

#include "common/datadir.h"
#include "dict/chartable.h"
#include "dict/dictcodec.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QSet>
#include <sqlite3.h>

namespace {

const QHash<QString, QString> &wbpy_table()
{
    // Built on first use, once per process: both the candidate window and the
    // dictionary window read the same 21003 entries.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> hash;
        const int n = tarnel_char_table_size();
        hash.reserve(n);
        for (int i = 0; i < n; ++i) {
            // An entry is split at every colon: the first part becomes the key and the second the
            // value "codes;readings". An entry without a colon is skipped, and a character listed
            // twice keeps the later value, since insert replaces.
            const QStringList parts =
                QString::fromUtf8(tarnel_char_table_entry(i)).split(QLatin1Char(':'));
            if (parts.size() >= 2)
                hash.insert(parts.at(0), parts.at(1));
        }
        return hash;
    }();
    return table;
}

// A statement that is finalized however the function leaves.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (db)
            m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
        if (m_rc != SQLITE_OK)
            qWarning().noquote() << "prepare failed!" << m_rc
                                 << QString::fromUtf8(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return m_stmt != nullptr; }
    int rc() const { return m_rc; }
    sqlite3_stmt *get() const { return m_stmt; }

    void bind_text(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time, which is needed because utf8
        // is destroyed when this method returns.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    void bind_blob(int index, const QByteArray &blob)
    {
        // A zero-length blob still binds as a blob, not as NULL.
        sqlite3_bind_blob(m_stmt, index, blob.constData(), blob.size(), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
    // Starts as a failure code, so an object that never prepared anything, for instance with a
    // null db, reports failure through rc().
    int m_rc = SQLITE_MISUSE;
};

} // namespace

DictQuery::DictQuery(QObject *parent) : QObject(parent), m_dictPath(dict_db_path())
{
    // The character table (a few MB once expanded) is built on the first
    // lookup: the candidate window's query object is created at start, but
    // many sessions never show a character's codes.
}

void DictQuery::init_wbpy_table()
{
    m_wbpyTable = &wbpy_table();
}

sqlite3 *DictQuery::open_dict()
{
    // Opened without SQLITE_OPEN_CREATE: a missing database must stay
    // missing, otherwise an empty file would take the place of the shipped
    // one and never be filled in again by the first-run copy.
    if (!QFile::exists(m_dictPath)) {
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(m_dictPath) << "open failed!"
                             << "(no such file)";
        return nullptr;
    }
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(m_dictPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a connection even when it fails; its message is read
        // first, then the handle is closed so it is not leaked.
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(m_dictPath) << "open failed!"
                             << QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    // The engine may hold the file briefly; wait a little instead of failing.
    sqlite3_busy_timeout(db, 500);
    return db;
}

void DictQuery::close_dict(sqlite3 *db)
{
    if (db)
        sqlite3_close(db);
}

QString DictQuery::dict_query_word_paraphrase(const QString &word)
{
    QString result;
    sqlite3 *db = open_dict();
    if (!db)
        return result;
    {
        // Kept in an inner scope so the statement is finalized before close_dict runs:
        // sqlite3_close refuses a connection that still has unfinalized statements.
        Statement st(db, "SELECT content FROM Library WHERE code = ?1");
        if (st.ok()) {
            st.bind_text(1, word);
            int rc;
            // Every matching row is decoded and appended with no separator between rows, and NULL
            // or empty blobs add nothing. The loop stops on SQLITE_DONE, or on an error, which is
            // then logged.
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                const void *blob = sqlite3_column_blob(st.get(), 0);
                const int bytes = sqlite3_column_bytes(st.get(), 0);
                if (blob && bytes > 0)
                    result += dictcodec::decode(blob, bytes);
            }
            if (rc != SQLITE_DONE)
                qWarning().noquote()
                    << "query word failed!" << rc << QString::fromUtf8(sqlite3_errmsg(db));
        }
    }
    close_dict(db);
    return result;
}

QString DictQuery::dict_query_word_wubi_pinyin(const QString &character)
{
    // The shared table is only read: remembering every unknown key that a
    // hover or a search asked for would let it grow without bound.
    if (!m_wbpyTable)
        init_wbpy_table();
    return m_wbpyTable->value(character);
}

QVector<CharacterCodes> DictQuery::dict_query_character_codes(const QString &word)
{
    QVector<CharacterCodes> result;
    QSet<uint> seen;
    // Walking UCS-4 code points keeps a surrogate pair together as one character. The seen set
    // lists a repeated character only once, at its first place.
    const QVector<uint> characters = word.toUcs4();
    const QString twoSpaces = QStringLiteral("  ");
    for (uint ucs : characters) {
        if (seen.contains(ucs))
            continue;
        seen.insert(ucs);
        CharacterCodes c;
        c.character = QString::fromUcs4(&ucs, 1);
        // For a value "ab,c;de,f" the split gives "ab,c" and "de,f", so codes becomes "ab  c" and
        // readings "de  f". An unknown character yields an empty string, whose split holds one
        // empty part; it is skipped only when it has neither a readings part nor codes.
        const QStringList parts = dict_query_word_wubi_pinyin(c.character).split(QLatin1Char(';'));
        c.codes = QString(parts.at(0)).replace(QLatin1Char(','), twoSpaces);
        c.hasReadings = parts.size() >= 2;
        if (c.hasReadings)
            c.readings = QString(parts.at(1)).replace(QLatin1Char(','), twoSpaces);
        else if (c.codes.isEmpty())
            continue; // not in the table
        result.push_back(c);
    }
    return result;
}

int DictQuery::dict_add_custom_word(const QString &word, const QString &explanation)
{
    const QByteArray blob = dictcodec::encode(explanation);
    int rc = -1;
    sqlite3 *db = open_dict();
    if (db) {
        // Looking the word up first means an existing row is updated in place and a new word is
        // inserted, rather than a second row being added for the same code.
        Statement find(db, "SELECT content FROM Library WHERE code = ?1");
        rc = find.rc();
        if (find.ok()) {
            find.bind_text(1, word);
            rc = sqlite3_step(find.get());
            const char *sql = nullptr;
            if (rc == SQLITE_ROW)
                sql = "UPDATE Library SET content = ?2 WHERE code = ?1";
            else if (rc == SQLITE_DONE)
                sql = "INSERT INTO Library (code, content) VALUES (?1, ?2)";
            else
                qWarning() << "find word failed!" << rc;
            if (sql) {
                // Resetting ends the SELECT's read step before the write statement is prepared and
                // run on the same connection.
                sqlite3_reset(find.get());
                Statement change(db, sql);
                rc = change.rc();
                if (change.ok()) {
                    change.bind_text(1, word);
                    change.bind_blob(2, blob);
                    rc = sqlite3_step(change.get());
                }
            }
        }
    }
    close_dict(db);
    // Only a write step that ran to SQLITE_DONE counts as success. A missing database, a failed
    // prepare or a failed step leaves some other rc and gives -1.
    if (rc == SQLITE_DONE)
        return 0;
    qWarning() << "add custom word failed!" << rc;
    return -1;
}

int DictQuery::dict_del_custom_word(const QString &word)
{
    int rc = -1;
    sqlite3 *db = open_dict();
    if (db) {
        Statement del(db, "DELETE FROM Library WHERE code = ?1");
        rc = del.rc();
        if (del.ok()) {
            del.bind_text(1, word);
            rc = sqlite3_step(del.get());
        }
    }
    close_dict(db);
    if (rc == SQLITE_DONE)
        return 0;
    qWarning() << "delete custom word failed!" << rc;
    return -1;
}

QStringList DictQuery::dict_query_word_list(const QString &prefix)
{
    QStringList list;
    sqlite3 *db = open_dict();
    if (!db)
        return list;
    {
        // The prefix is a bound parameter, so quotes in it need no escaping. An empty prefix binds
        // as "%" and lists every code, and any % or _ inside prefix also acts as a LIKE wildcard.
        Statement st(db, "SELECT code FROM Library WHERE code LIKE ?1");
        if (st.ok()) {
            st.bind_text(1, prefix + QLatin1Char('%'));
            int rc;
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0));
                const int bytes = sqlite3_column_bytes(st.get(), 0);
                if (text && bytes > 0)
                    list.append(QString::fromUtf8(text, bytes));
            }
            if (rc != SQLITE_DONE)
                qWarning().noquote()
                    << "query word list failed!" << rc << QString::fromUtf8(sqlite3_errmsg(db));
        }
    }
    close_dict(db);
    return list;
}
