// The conversion library through its C interface, as the toolbox and the
// editor call it: round trips of the shipped tables, the accepted text forms,
// refused input that must leave the destination alone, and lookups.
#include "convert/codetable.h"
#include "convert/tarnelconversiontool.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a table from a text file through txt2mb, passing both paths as UTF-8. The count is
// written whatever the result, and c starts at 0, so a call that leaves it alone reports 0. The
// result is returned as is: 0 on refusal, nonzero on success.
int to_table(const QString &txt, const QString &mb, int *count = nullptr)
{
    int c = 0;
    const int r = txt2mb(txt.toUtf8().constData(), mb.toUtf8().constData(), &c);
    if (count)
        *count = c;
    return r;
}

// Same argument order as mb2txt: the text path comes first and is the destination here, and the
// table comes second and is the source.
int to_text(const QString &txt, const QString &mb, int *count = nullptr)
{
    int c = 0;
    const int r = mb2txt(txt.toUtf8().constData(), mb.toUtf8().constData(), &c);
    if (count)
        *count = c;
    return r;
}

// Files in dir other than the named ones: a failed conversion must not leave
// its temporary file behind.
QStringList leftovers(const QString &dir, const QStringList &known)
{
    // Lists files only, hidden ones included, so a dot-named temporary file left beside the
    // destination shows up. Directories are never reported.
    QStringList extra;
    for (const QString &name :
         QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!known.contains(name))
            extra << name;
    return extra;
}

} // namespace

// Each test works in m_dir, which init empties first. The checks on leftovers and on mode depend
// on starting from an empty directory.
class TestConvert : public QObject
{
    Q_OBJECT

    QString m_dir;

    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }

private slots:
    // QtTest calls init before every test function. Removing and recreating the directory here
    // keeps one test's files out of the next test's leftover check.
    void init()
    {
        m_dir = testenv::scratch_dir() + QStringLiteral("/convert");
        QDir(m_dir).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir));
    }

    // The entries column counts candidates, not lines: each code-candidate pair is one entry. The
    // candidates column gives the first candidates lookup_code must return for the code, in that
    // order.
    void shipped_tables_round_trip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("wubi") << "wubi86.txt" << 136076 << QByteArray("aaaa")
                              << QStringList{"工", "恭恭敬敬", "㠭"};
        QTest::newRow("pinyin") << "pinyin.txt" << 71502 << QByteArray("zhongguo")
                                << QStringList{"中国"};
    }
    void shipped_tables_round_trip()
    {
        QFETCH(QString, name);
        QFETCH(int, entries);
        QFETCH(QByteArray, code);
        QFETCH(QStringList, candidates);
        // The shipped tables are read from the source tree's data directory, not from a copy.
        const QString source = testenv::source_dir() + "/data/" + name;
        int count = -1;
        QVERIFY(to_table(source, path("t.mb"), &count));
        QCOMPARE(count, entries);
        count = -1;
        QVERIFY(to_text(path("t.txt"), path("t.mb"), &count));
        QCOMPARE(count, entries);
        // The shipped text is already normalised, so it comes back byte for byte.
        const QByteArray original = testenv::read_file(source);
        const QByteArray back = testenv::read_file(path("t.txt"));
        // The sizes are compared first so that a mismatch gives a short message. The full
        // comparison is a QVERIFY because it prints only the expression, not two large buffers.
        QCOMPARE(back.size(), original.size());
        QVERIFY(back == original);

        std::vector<std::string> found;
        QCOMPARE(tarnel::convert::lookup_code(path("t.mb").toUtf8().constData(), code.toStdString(),
                                              &found),
                 tarnel::convert::LookupResult::Found);
        QStringList got;
        for (const std::string &s : found)
            got << QString::fromStdString(s);
        // Only the leading candidates are checked. For "aaaa" in wubi, the first three must be
        // exactly 工, 恭恭敬敬 and 㠭.
        QCOMPARE(got.mid(0, candidates.size()), candidates);
    }

    // What the text form accepts besides the plain "code cand cand" lines,
    // and the one normalised text each input becomes.
    void accepted_text_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("entries");
        QTest::newRow("plain") << QByteArray("a 工 其\naa 式\n") << QByteArray("a 工 其\naa 式\n")
                               << 3;
        QTest::newRow("no final line feed")
            << QByteArray("a 工\nb 子") << QByteArray("a 工\nb 子\n") << 2;
        QTest::newRow("byte-order mark, CRLF") << QByteArray("\xEF\xBB\xBF"
                                                             "a 工\r\nb 子\r\n")
                                               << QByteArray("a 工\nb 子\n") << 2;
        QTest::newRow("blank and white lines")
            << QByteArray("\n\na 工\n   \n\t\nb 子\n\n") << QByteArray("a 工\nb 子\n") << 2;
        QTest::newRow("spaces and tabs")
            << QByteArray("  a\t工   其 \t\nb  子  \n") << QByteArray("a 工 其\nb 子\n") << 3;
        QTest::newRow("unsorted") << QByteArray("b 子\naa 式\na 工\n")
                                  << QByteArray("a 工\naa 式\nb 子\n") << 3;
        // A repeat within one line is dropped and the first order is kept, so 工 其 工 其 戈 leaves
        // three entries.
        QTest::newRow("repeated candidates")
            << QByteArray("a 工 其 工 其 戈\n") << QByteArray("a 工 其 戈\n") << 3;
        // A code that appears again later is merged into its first line, and the repeated 工 is
        // dropped. The result is a 工 其 plus b 子, which is 3 entries.
        QTest::newRow("code on two lines")
            << QByteArray("a 工\nb 子\na 其 工\n") << QByteArray("a 工 其\nb 子\n") << 3;
        QTest::newRow("ascii and symbols as candidates")
            << QByteArray("ab a-b ok! ＃\n") << QByteArray("ab a-b ok! ＃\n") << 3;
    }
    void accepted_text()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QFETCH(int, entries);
        QVERIFY(testenv::write_file(path("in.txt"), input));
        int count = 0;
        // On failure the library's last error message becomes the test's failure text.
        QVERIFY2(to_table(path("in.txt"), path("t.mb"), &count), tarnel_conversion_last_error());
        QCOMPARE(count, entries);
        QVERIFY(to_text(path("out.txt"), path("t.mb"), &count));
        QCOMPARE(count, entries);
        QCOMPARE(testenv::read_file(path("out.txt")), expected);
        // A successful build followed by an export leaves the last error empty.
        QCOMPARE(QString::fromUtf8(tarnel_conversion_last_error()), QString());
    }

    void refused_text_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only blank lines") << QByteArray("\n  \n\r\n");
        QTest::newRow("capital in code") << QByteArray("a 工\nAb 式\n");
        QTest::newRow("digit in code") << QByteArray("a1 工\n");
        QTest::newRow("code without candidate") << QByteArray("a 工\nb\n");
        QTest::newRow("code and spaces only") << QByteArray("b   \n");
        QTest::newRow("comment line") << QByteArray("# table\na 工\n");
        QTest::newRow("user word syntax") << QByteArray("ab=你好\n");
        QTest::newRow("invalid UTF-8") << QByteArray("a \xE5\xB7\n");
        QTest::newRow("overlong UTF-8") << QByteArray("a \xC0\xAF\n");
        QTest::newRow("control character") << QByteArray("a 工\x01\n");
        QTest::newRow("NUL byte") << QByteArray("a 工\0b 子\n", 11);
        QTest::newRow("lone CR inside") << QByteArray("a 工\rb 子\n");
        // A 256-letter code is refused. The test below shows that 255 letters are accepted, so 255
        // is the longest code allowed.
        QTest::newRow("code too long") << QByteArray(256, 'a') + " 工\n";
    }
    void refused_text()
    {
        QFETCH(QByteArray, input);
        QVERIFY(testenv::write_file(path("in.txt"), input));
        // The destination is a table in use: a refused build must not touch it.
        QVERIFY(testenv::write_file(path("src.txt"), "a 工\n"));
        QVERIFY(to_table(path("src.txt"), path("t.mb")));
        const QByteArray before = testenv::read_file(path("t.mb"));
        // The count is set to 7 so that the test can see the failed call reset it to 0.
        int count = 7;
        QCOMPARE(to_table(path("in.txt"), path("t.mb"), &count), 0);
        QCOMPARE(count, 0);
        QVERIFY(QByteArray(tarnel_conversion_last_error()).size() > 0);
        QCOMPARE(testenv::read_file(path("t.mb")), before);
        QCOMPARE(leftovers(m_dir, {"in.txt", "src.txt", "t.mb"}), QStringList());
    }

    void code_of_maximum_length_is_accepted()
    {
        // The longest code accepted goes through a table and back to text unchanged.
        const QByteArray code(255, 'z');
        QVERIFY(testenv::write_file(path("in.txt"), code + " 工\n"));
        QVERIFY(to_table(path("in.txt"), path("t.mb")));
        QVERIFY(to_text(path("out.txt"), path("t.mb")));
        QCOMPARE(testenv::read_file(path("out.txt")), code + " 工\n");
    }

    void very_long_candidate_list()
    {
        // More candidates than a short counter holds, with a repeat at the end.
        QByteArray line = "ab";
        // The line holds 70000 distinct candidates, more than a 16-bit counter can hold. The
        // trailing " w5" repeats the sixth one and is dropped, and b x adds one more entry, for
        // 70001.
        for (int i = 0; i < 70000; ++i)
            line += " w" + QByteArray::number(i);
        QVERIFY(testenv::write_file(path("in.txt"), line + " w5\nb x\n"));
        int count = 0;
        QVERIFY(to_table(path("in.txt"), path("t.mb"), &count));
        QCOMPARE(count, 70001);
        QVERIFY(to_text(path("out.txt"), path("t.mb"), &count));
        QCOMPARE(count, 70001);
        QCOMPARE(testenv::read_file(path("out.txt")), line + "\nb x\n");
    }

    // The damage codes work as follows. "cutN" truncates the table to N bytes, and a negative N
    // drops the last byte. "flipN" flips bit 4 of the byte at offset N, counted from the end when
    // N is negative.
    void refused_table_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("truncated header") << "cut40";
        QTest::newRow("truncated body") << "cut-1";
        QTest::newRow("trailing byte") << "append";
        QTest::newRow("header bit flip") << "flip20";
        QTest::newRow("body bit flip") << "flip-3";
        QTest::newRow("text file") << "text";
        QTest::newRow("directory") << "directory";
        QTest::newRow("fifo") << "fifo";
    }
    void refused_table()
    {
        QFETCH(QString, damage);
        QVERIFY(testenv::write_file(path("src.txt"), "a 工 其\naa 式\naaaa 工 恭恭敬敬\n"));
        QVERIFY(to_table(path("src.txt"), path("good.mb")));
        QByteArray mb = testenv::read_file(path("good.mb"));
        QString target = path("bad.mb");
        if (damage == "missing") {
            // This name is never created, so the source table does not exist.
            target = path("nothing.mb");
        } else if (damage == "directory") {
            target = m_dir;
        } else if (damage == "fifo") {
            // A fifo takes the table's place at bad.mb.
            QCOMPARE(::mkfifo(target.toUtf8().constData(), 0600), 0);
        } else {
            if (damage == "empty")
                mb.clear();
            else if (damage.startsWith("cut"))
                mb.truncate(damage.mid(3).toInt() < 0 ? mb.size() - 1 : damage.mid(3).toInt());
            else if (damage == "append")
                mb.append('\0');
            else if (damage.startsWith("flip")) {
                const int at = damage.mid(4).toInt();
                // "flip20" alters byte 20. "flip-3" alters the byte three before the end, so 0x41
                // becomes 0x51.
                mb[at < 0 ? mb.size() + at : at] = char(mb[at < 0 ? mb.size() + at : at] ^ 0x10);
            } else if (damage == "text")
                mb = testenv::read_file(path("src.txt"));
            QVERIFY(testenv::write_file(target, mb));
        }
        // An earlier export lies where this one would go and must survive.
        QVERIFY(testenv::write_file(path("out.txt"), "earlier export\n"));
        // The count is set to 5, so a reset to 0 is visible after the refusal.
        int count = 5;
        QCOMPARE(to_text(path("out.txt"), target, &count), 0);
        QCOMPARE(count, 0);
        QCOMPARE(testenv::read_file(path("out.txt")), QByteArray("earlier export\n"));
        QStringList known{"src.txt", "good.mb", "out.txt"};
        // bad.mb exists for every damage except "missing" and "directory", so it is allowed only
        // when it is present.
        if (QFileInfo::exists(path("bad.mb")))
            known << "bad.mb";
        QCOMPARE(leftovers(m_dir, known), QStringList());
        // lookup_code is asked about the same damaged file. It must report Invalid for every
        // damage except the flip three bytes before the end, where it still finds "a".
        if (damage != "missing" && damage != "directory")
            QCOMPARE(tarnel::convert::lookup_code(target.toUtf8().constData(), "a", nullptr),
                     damage == "flip-3" ? tarnel::convert::LookupResult::Found
                                        : tarnel::convert::LookupResult::Invalid);
    }

    void lookup_finds_every_code_and_only_those()
    {
        // The source is unsorted, so the lookup cannot depend on the text's order.
        QVERIFY(testenv::write_file(path("src.txt"), "b 子\na 工 其\nzz 啊\naa 式\n"));
        QVERIFY(to_table(path("src.txt"), path("t.mb")));
        const QByteArray mb = path("t.mb").toUtf8();
        using tarnel::convert::LookupResult;
        std::vector<std::string> c;
        // The candidates come back in the order of their text line, and the same vector is
        // refilled by each call.
        QCOMPARE(tarnel::convert::lookup_code(mb.constData(), "a", &c), LookupResult::Found);
        QCOMPARE(c, (std::vector<std::string>{"工", "其"}));
        QCOMPARE(tarnel::convert::lookup_code(mb.constData(), "zz", &c), LookupResult::Found);
        QCOMPARE(c, std::vector<std::string>{"啊"});
        // None of these is a code in the table: the empty code, a code that is not present, a
        // longer form of "zz", and a digit. Each one must give NotFound, not Invalid.
        for (const char *absent : {"", "ab", "c", "zzz", "0"})
            QCOMPARE(tarnel::convert::lookup_code(mb.constData(), absent, &c),
                     LookupResult::NotFound);
    }

    void bad_arguments_fail_cleanly()
    {
        QVERIFY(testenv::write_file(path("src.txt"), "a 工\n"));
        const QByteArray src = path("src.txt").toUtf8();
        int count = 3;
        QCOMPARE(txt2mb(nullptr, "x.mb", &count), 0);
        // The count is reset by txt2mb itself here, because it was passed directly rather than
        // through the wrapper.
        QCOMPARE(count, 0);
        QCOMPARE(txt2mb(src.constData(), nullptr, nullptr), 0);
        QCOMPARE(txt2mb(src.constData(), "", nullptr), 0);
        QCOMPARE(mb2txt("", src.constData(), nullptr), 0);
        // A destination in a directory that does not exist.
        QCOMPARE(to_table(path("src.txt"), path("no/such/dir/t.mb")), 0);
        // The count pointer is optional.
        QCOMPARE(txt2mb(src.constData(), path("t.mb").toUtf8().constData(), nullptr), 1);
    }

    void replacing_keeps_the_permissions_of_the_table()
    {
        QVERIFY(testenv::write_file(path("src.txt"), "a 工\n"));
        QVERIFY(testenv::write_file(path("t.mb"), "old"));
        // The table is given a mode the umask would not produce, so keeping it shows that the old
        // mode was carried over.
        QCOMPARE(::chmod(path("t.mb").toUtf8().constData(), 0600), 0);
        QVERIFY(to_table(path("src.txt"), path("t.mb")));
        struct stat st
        {
        };
        QCOMPARE(::stat(path("t.mb").toUtf8().constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        // A new file gets the usual mode under the umask.
        QVERIFY(to_text(path("new.txt"), path("t.mb")));
        QCOMPARE(::stat(path("new.txt").toUtf8().constData(), &st), 0);
        // umask(0) returns the current mask, which is restored on the next line. With a mask of
        // 022, the new text file must have mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(st.st_mode & 0777, mode_t(0666 & ~mask));
    }
};

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
