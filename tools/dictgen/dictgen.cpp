// tarnel-dictgen SEED.TSV OUT.DB
//
// Builds the dictionary database that ships in the user-data skeleton from a
// "headword<TAB>explanation" file: table Library(code, content) with the
// explanations scrambled exactly as the panel reads them, and an index on
// the headword so that the exact-match lookups of the candidate window's
// hover popup stay fast.
#include "dict/dictcodec.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <sqlite3.h>

// Prints the failing SQL with SQLite's message, then frees that message.
static bool exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "tarnel-dictgen: %s: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnel-dictgen SEED.TSV OUT.DB\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tarnel-dictgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray target = argv[2];
    // The database is built in a temporary file and renamed only on success, so a failed run never
    // replaces an existing target.
    const QByteArray tmp = target + ".tmp";
    QFile::remove(QString::fromLocal8Bit(tmp));

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(tmp.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "tarnel-dictgen: cannot create %s\n", tmp.constData());
        // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on
        // this path too.
        sqlite3_close(db);
        return 1;
    }
    // The temporary file is deleted on any failure, so no journal is needed, and one transaction
    // covers all the inserts.
    bool ok = exec(db, "PRAGMA journal_mode=OFF") &&
              exec(db, "CREATE TABLE Library (code TEXT, content BLOB)") && exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    if (ok && sqlite3_prepare_v2(db, "INSERT INTO Library (code, content) VALUES (?1, ?2)", -1,
                                 &ins, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "tarnel-dictgen: %s\n", sqlite3_errmsg(db));
        ok = false;
    }
    int lineNo = 0, rows = 0;
    while (ok && !in.atEnd()) {
        QByteArray line = in.readLine();
        ++lineNo;
        // Strips both LF and CRLF endings: "abc\tdef\r\n" becomes code "abc" and explanation
        // "def".
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const int tab = line.indexOf('\t');
        // Rejects a line with no tab (-1) as well as one with an empty headword (tab at 0).
        if (tab <= 0) {
            std::fprintf(stderr, "%s:%d: expected headword<TAB>explanation\n", argv[1], lineNo);
            ok = false;
            break;
        }
        const QByteArray code = line.left(tab);
        const QByteArray blob = dictcodec::encode(QString::fromUtf8(line.mid(tab + 1)));
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because code and blob are destroyed at the
        // end of each iteration.
        sqlite3_bind_text(ins, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_blob(ins, 2, blob.constData(), blob.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE) {
            std::fprintf(stderr, "tarnel-dictgen: insert: %s\n", sqlite3_errmsg(db));
            ok = false;
        }
        // Resetting the statement lets it be reused for the next row; the bound values are
        // replaced on the next pass.
        sqlite3_reset(ins);
        ++rows;
    }
    sqlite3_finalize(ins);
    // An empty seed file leaves rows at 0 and fails the run. The index is built once, after all
    // rows are committed, and VACUUM then compacts the file.
    ok = ok && rows > 0 && exec(db, "COMMIT") &&
         exec(db, "CREATE INDEX idx_library_code ON Library (code)") && exec(db, "VACUUM");
    sqlite3_close(db);
    if (!ok || std::rename(tmp.constData(), target.constData()) != 0) {
        std::fprintf(stderr, "tarnel-dictgen: cannot write %s\n", target.constData());
        QFile::remove(QString::fromLocal8Bit(tmp));
        return 1;
    }
    return 0;
}
