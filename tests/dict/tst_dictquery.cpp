/*
 * Checks DictQuery against a scratch SQLite file that init recreates before each test with an
 * empty Library table of code and content columns. Rows are written and counted through a raw
 * sqlite3 helper that encodes explanations with a local scramble, and the results are compared
 * with what the paraphrase, word list, add and delete methods report. The character-table lookups
 * are checked against fixed strings and against data/chars.txt. unusable_database shows that these
 * lookups still work when the database cannot be used. The last test copies a generated database
 * into place to check its real content and its index.
 */
#include "dict/dictcodec.h"
#include "dict/dictquery.h"
#include "testenv.h"

#include <QFile>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Encodes an explanation the way the stored format describes it, written
// out here rather than taken from the codec so that a fault in one shows.
QByteArray scramble(const QString &text)
{
    // Each UTF-16 unit is XORed with the codec key and written low byte first, so every unit
    // becomes two bytes: three characters give a six-byte blob, and empty text gives an empty
    // array.
    QByteArray out;
    for (QChar c : text) {
        const quint16 u = c.unicode() ^ dictcodec::kScrambleKey;
        out.append(char(u & 0xff));
        out.append(char(u >> 8));
    }
    return out;
}

// Rows written here must be the ones DictQuery reads, so both helpers and every test go through
// this one path.
QString dict_path()
{
    return testenv::data_dir() + QStringLiteral("/data/dict/青禾汉语词典.db");
}

// Runs SQL on the test's database with an optional (code, blob) binding.
int exec(const QString &sql, const QString &code = QString(), const QByteArray &blob = {})
{
    // Every call opens its own connection and closes it again, so each INSERT is committed before
    // any DictQuery instance reads the file. If the file is missing, sqlite3_open creates it,
    // which is how init gets its fresh database.
    sqlite3 *db = nullptr;
    sqlite3_open(dict_path().toUtf8().constData(), &db);
    sqlite3_stmt *st = nullptr;
    // If prepare fails, the statement is never stepped and the call returns 0, the same result as
    // a statement that yields no rows.
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    int count = 0;
    if (rc == SQLITE_OK) {
        const QByteArray c = code.toUtf8();
        // Only as many parameters are bound as the statement declares: CREATE binds none, a count
        // by code binds only ?1, and INSERT binds both. SQLITE_TRANSIENT makes SQLite copy the
        // bytes of these local arrays.
        if (sqlite3_bind_parameter_count(st) >= 1)
            sqlite3_bind_text(st, 1, c.constData(), c.size(), SQLITE_TRANSIENT);
        if (sqlite3_bind_parameter_count(st) >= 2)
            sqlite3_bind_blob(st, 2, blob.constData(), blob.size(), SQLITE_TRANSIENT);
        // Keeps the first column of the last row. That is the single result of count(*), and it
        // stays 0 for INSERT and CREATE.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

void add_row(const QString &code, const QString &explanation)
{
    // The row is appended even if the code already exists, so one code can hold several rows,
    // which the paraphrase test relies on.
    exec(QStringLiteral("INSERT INTO Library (code, content) VALUES (?1, ?2)"), code,
         scramble(explanation));
}

int rows_of(const QString &code)
{
    return exec(QStringLiteral("SELECT count(*) FROM Library WHERE code = ?1"), code);
}

} // namespace

class TestDictQuery : public QObject
{
    Q_OBJECT

private slots:
    // Removing the file before recreating the table means no rows from an earlier test survive.
    // mkpath covers a data directory that does not exist yet.
    void init()
    {
        QFile::remove(dict_path());
        QDir().mkpath(QFileInfo(dict_path()).absolutePath());
        exec(QStringLiteral("CREATE TABLE Library (code TEXT, content BLOB)"));
    }

    // Two rows with one code must come back joined in insertion order. A zero UTF-16 unit must end
    // the text, so only the part before it is returned. An empty blob and an unknown code must
    // both give an empty string.
    void paraphrase_joins_rows_and_stops_at_zero_unit()
    {
        add_row(QStringLiteral("中国"), QStringLiteral("第一条"));
        add_row(QStringLiteral("中国"), QStringLiteral("第二条"));
        add_row(QStringLiteral("截断"), QStringLiteral("前") + QChar(0) + QStringLiteral("后"));
        // Bound directly rather than through add_row, so the content is an empty byte array
        // instead of encoded text.
        exec(QStringLiteral("INSERT INTO Library (code, content) VALUES (?1, ?2)"),
             QStringLiteral("空"), QByteArray());
        DictQuery q;
        QCOMPARE(q.dict_query_word_paraphrase(QStringLiteral("中国")),
                 QStringLiteral("第一条第二条"));
        QCOMPARE(q.dict_query_word_paraphrase(QStringLiteral("截断")), QStringLiteral("前"));
        QCOMPARE(q.dict_query_word_paraphrase(QStringLiteral("空")), QString());
        QCOMPARE(q.dict_query_word_paraphrase(QStringLiteral("没有")), QString());
    }

    void add_replaces_or_inserts()
    {
        add_row(QStringLiteral("旧词"), QStringLiteral("old"));
        DictQuery q;
        // Adding an existing code must return 0 and still leave exactly one row, so the old row is
        // replaced. The CR LF pair must come back unchanged.
        QCOMPARE(q.dict_add_custom_word(QStringLiteral("旧词"), QStringLiteral("new\r\n二")), 0);
        QCOMPARE(rows_of(QStringLiteral("旧词")), 1);
        QCOMPARE(q.dict_query_word_paraphrase(QStringLiteral("旧词")), QStringLiteral("new\r\n二"));

        QCOMPARE(q.dict_add_custom_word(QStringLiteral("新词"), QStringLiteral("解释")), 0);
        QCOMPARE(rows_of(QStringLiteral("新词")), 1);
        // What another instance (the candidate window's) reads back.
        DictQuery other;
        // A second instance must see the new row, so the add has to reach the file itself.
        QCOMPARE(other.dict_query_word_paraphrase(QStringLiteral("新词")), QStringLiteral("解释"));
        // Stored exactly in the scrambled little-endian form.
        QCOMPARE(
            exec(QStringLiteral("SELECT count(*) FROM Library WHERE code = ?1 AND content = ?2"),
                 QStringLiteral("新词"), scramble(QStringLiteral("解释"))),
            1);
    }

    void delete_and_user_text_is_never_sql()
    {
        add_row(QStringLiteral("甲"), QStringLiteral("a"));
        add_row(QStringLiteral("乙"), QStringLiteral("b"));
        DictQuery q;
        // The quotes in this text would make a spliced-in WHERE clause match every row. Both rows
        // surviving the delete shows the text is bound as a value.
        const QString evil = QStringLiteral("x' OR '1'='1");
        // Delete returns 0 when no row matches, so 0 means the statement ran, not that a row was
        // removed.
        QCOMPARE(q.dict_del_custom_word(evil), 0); // nothing matched, statement completed
        QCOMPARE(exec(QStringLiteral("SELECT count(*) FROM Library")), 2);
        QCOMPARE(q.dict_query_word_paraphrase(evil), QString());
        QCOMPARE(q.dict_add_custom_word(evil, QStringLiteral("z")), 0);
        QCOMPARE(rows_of(evil), 1);
        QCOMPARE(q.dict_del_custom_word(QStringLiteral("甲")), 0);
        QCOMPARE(rows_of(QStringLiteral("甲")), 0);
        QCOMPARE(rows_of(QStringLiteral("乙")), 1);
    }

    // The rows show prefix matching that behaves like a SQLite LIKE pattern: ASCII letters match
    // without regard to case, while % and _ in the prefix act as wildcards. Results keep insertion
    // order, as the "empty lists all" row shows.
    void word_list_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("chinese prefix") << "中" << QStringList{"中", "中国", "中国人"};
        QTest::newRow("ascii is case-blind") << "ab" << QStringList{"ABc", "abd"};
        QTest::newRow("percent is a wildcard") << "中%人" << QStringList{"中国人"};
        QTest::newRow("underscore is a wildcard") << "a_d" << QStringList{"abd"};
        QTest::newRow("quote is plain text") << "'" << QStringList{"'q"};
        QTest::newRow("no match") << "乙" << QStringList{};
        QTest::newRow("empty lists all")
            << "" << QStringList{"中", "中国", "中国人", "ABc", "abd", "'q"};
    }
    void word_list()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, expected);
        for (const char *w : {"中", "中国", "中国人", "ABc", "abd", "'q"})
            add_row(QString::fromUtf8(w), QStringLiteral("x"));
        // This row is missing from the "empty lists all" expectation, so rows whose code is empty
        // must never appear in the list.
        add_row(QString(), QStringLiteral("empty code is skipped"));
        DictQuery q;
        QCOMPARE(q.dict_query_word_list(prefix), expected);
    }

    void character_table_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("expected");
        // An entry reads as comma-separated codes, then ';', then comma-separated readings. Rows
        // whose exact text is tedious to spell out take their expected value from chars.txt. Text
        // that is not exactly one table character gives an empty string.
        QTest::newRow("first") << "一"
                               << "ggll,ggl,g;yī1";
        QTest::newRow("two readings") << "丁"
                                      << "sgh;dīng1,zhēng1";
        QTest::newRow("no reading") << "兙" << QString(chars_entry_of("兙"));
        QTest::newRow("last") << QString(QChar(0xFA29)) << QString(chars_entry_of("\uFA29"));
        QTest::newRow("outside table") << "a"
                                       << "";
        QTest::newRow("two characters") << "一丁"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void character_table()
    {
        QFETCH(QString, character);
        QFETCH(QString, expected);
        DictQuery q;
        QCOMPARE(q.dict_query_word_wubi_pinyin(character), expected);
        // Asking again (or from another instance) gives the same answer.
        QCOMPARE(DictQuery().dict_query_word_wubi_pinyin(character), expected);
    }

    // The walk both dictionary windows show a word's characters by.
    void character_codes_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected"); // character|codes|readings
        // Commas between codes and between readings become two spaces. A repeated character is
        // listed once, at its first position. Characters outside the table, including a surrogate
        // pair, are left out.
        QTest::newRow("one") << "一" << QStringList{"一|ggll  ggl  g|yī1"};
        QTest::newRow("two readings") << "丁" << QStringList{"丁|sgh|dīng1  zhēng1"};
        QTest::newRow("repeat shown once")
            << "一丁一" << QStringList{"一|ggll  ggl  g|yī1", "丁|sgh|dīng1  zhēng1"};
        QTest::newRow("no reading") << "兙" << QStringList{"兙|dqfk|"};
        QTest::newRow("unknown skipped") << "a一b" << QStringList{"一|ggll  ggl  g|yī1"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("astral, unknown") << QString::fromUtf8("\U0001F600") << QStringList{};
    }
    void character_codes()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const CharacterCodes &c : DictQuery().dict_query_character_codes(word)) {
            // Every returned entry must have hasReadings set, including the one whose readings
            // field is empty.
            QVERIFY(c.hasReadings);
            got << c.character + '|' + c.codes + '|' + c.readings;
        }
        QCOMPARE(got, expected);
    }

    void table_matches_source_file()
    {
        // Every line of the source text is reachable, so the compiled table
        // is complete and decoded as UTF-8.
        QFile f(testenv::source_dir() + QStringLiteral("/data/chars.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        DictQuery q;
        int n = 0, noReading = 0;
        while (!f.atEnd()) {
            // Lines read "character:entry". Each line's entry must come back exactly, and the
            // count of 21003 ties the table's size to the file.
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            const int colon = line.indexOf(QLatin1Char(':'));
            QCOMPARE(q.dict_query_word_wubi_pinyin(line.left(colon)), line.mid(colon + 1));
            // A line ending in ';' has no readings, and the file must contain at least one such
            // line.
            noReading += line.endsWith(QLatin1Char(';'));
            ++n;
        }
        QCOMPARE(n, 21003);
        QVERIFY(noReading > 0);
    }

    void unusable_database_data()
    {
        // A null array means no file is written at all, while an empty array writes a zero-length
        // file with no table.
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray(4096, 'x');
        QTest::newRow("empty file, no table") << QByteArray("");
    }
    void unusable_database()
    {
        QFETCH(QByteArray, content);
        QFile::remove(dict_path());
        if (!content.isNull())
            QVERIFY(testenv::write_file(dict_path(), content));
        testenv::MessageCapture log(false);
        DictQuery q;
        QCOMPARE(q.dict_query_word_paraphrase(QStringLiteral("中")), QString());
        QCOMPARE(q.dict_query_word_list(QStringLiteral("中")), QStringList());
        // Writes report -1 while reads give empty results. The four calls together must log at
        // least four warnings containing "failed!".
        QCOMPARE(q.dict_add_custom_word(QStringLiteral("中"), QStringLiteral("x")), -1);
        QCOMPARE(q.dict_del_custom_word(QStringLiteral("中")), -1);
        QVERIFY(log.lines(QtWarningMsg).filter(QStringLiteral("failed!")).size() >= 4);
        // A missing database is not replaced by an empty one.
        QCOMPARE(QFile::exists(dict_path()), !content.isNull());
        // Lookups that need no database still work.
        QCOMPARE(q.dict_query_word_wubi_pinyin(QStringLiteral("一")),
                 QStringLiteral("ggll,ggl,g;yī1"));
    }

    void shipped_database_reads()
    {
        // Uses the database produced by the build rather than one made in the test.
        const QString shipped =
            testenv::build_dir() + QStringLiteral("/generated/skel/data/dict/青禾汉语词典.db");
        QVERIFY2(QFile::exists(shipped), qPrintable(shipped));
        QFile::remove(dict_path());
        QVERIFY(QFile::copy(shipped, dict_path()));
        // QFile::copy keeps the source file's permissions, so owner read and write are set
        // explicitly in case the generated file is read-only.
        QFile(dict_path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        DictQuery q;
        QVERIFY(
            q.dict_query_word_paraphrase(QStringLiteral("中")).contains(QStringLiteral("China")));
        QVERIFY(q.dict_query_word_list(QStringLiteral("中")).contains(QStringLiteral("中国")));
        // The generated table must hold exactly 5000 rows.
        QCOMPARE(exec(QStringLiteral("SELECT count(*) FROM Library")), 5000);
        // The exact-match lookup goes through an index, not a table scan.
        QCOMPARE(exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                     "AND tbl_name = 'Library'")),
                 1);
    }

private:
    // Returns the text after "character:" on the first chars.txt line that starts with that key.
    // If the file cannot be opened or no line matches, it returns an empty array. It is called
    // from the data functions, so the expected values follow the file.
    static QByteArray chars_entry_of(const char *utf8)
    {
        QFile f(testenv::source_dir() + QStringLiteral("/data/chars.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray key = QByteArray(utf8) + ':';
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (line.startsWith(key))
                return line.mid(key.size());
        }
        return {};
    }
};

// Uses a QCoreApplication, because DictQuery needs no widgets.
QTEST_GUILESS_MAIN(TestDictQuery)
#include "tst_dictquery.moc"
