// The user word file: the rules of a word and a code, the rewrite rules of
// adding and deleting, and atomic replacement.
#include "lexicon/defaultfiles.h"
#include "lexicon/userwordfile.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tests the user word file functions with no widgets. Each _data slot builds named rows that its
// partner slot fetches, writes as the starting file, passes to add_user_word_to_file,
// delete_user_word_from_file or the check functions, and compares with the exact bytes or fault
// expected. init deletes the file before every test function, so each test starts from a missing
// file unless it writes one. Beyond the pair and line rules, the tests pin down how a rewrite
// lands on disk. Another name for the old file keeps the old bytes, and no temporary file is left
// behind. The permission bits and a symbolic link survive, and a file that cannot be opened is
// left as it was.
QString user_word_path()
{
    return testenv::data_dir() + QStringLiteral("/data/user_word.txt");
}

} // namespace

class TestUserWordFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function so that the settings the file functions may consult are
    // loaded.
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
    }
    // Every test function starts with no user word file; a missing one is simply not removed.
    void init() { QFile::remove(user_word_path()); }

    // Adding always yields one "[UserWord]" header followed by the entries in sorted line order,
    // with blank, repeated and header lines dropped, CRLF turned into LF and a leading byte-order
    // mark removed.
    void add_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("already there: one copy") << QByteArray("[UserWord]\nab=你好\n") << "你好"
                                                 << "ab" << QByteArray("[UserWord]\nab=你好\n");
        QTest::newRow("first line is an entry: kept")
            << QByteArray("zz=末\nab=你好\n") << "新"
            << "x" << QByteArray("[UserWord]\nab=你好\nx=新\nzz=末\n");
        // mid(11) skips the 11-byte "[UserWord]\n" line of the default file, so "a=啊" is expected
        // right under the header.
        QTest::newRow("code a sorts first")
            << default_user_word_file() << "啊"
            << "a" << QByteArray("[UserWord]\na=啊\n") + default_user_word_file().mid(11);
        QTest::newRow("capitals before lower case, repeats and blanks dropped")
            << QByteArray("[UserWord]\n\ntime=$h时\ntime=$h时\n\n") << "$H时"
            << "time" << QByteArray("[UserWord]\ntime=$H时\ntime=$h时\n");
        QTest::newRow("missing file") << QByteArray() << "你好"
                                      << "ab" << QByteArray("[UserWord]\nab=你好\n");
        // Lengths are given because the literals hold a zero byte: 22 bytes before, and 6 more for
        // "a=甲\n" after.
        QTest::newRow("zero byte in an entry")
            << QByteArray("[UserWord]\nb=\0x\nc=丙\n", 22) << "甲"
            << "a" << QByteArray("[UserWord]\na=甲\nb=\0x\nc=丙\n", 28);
        QTest::newRow("CRLF, byte-order mark, stray header")
            << QByteArray("\xEF\xBB\xBF[UserWord]\r\nb=乙\r\n[UserWord]\r\n") << "甲"
            << "a" << QByteArray("[UserWord]\na=甲\nb=乙\n");
    }
    // When before is empty nothing is written, so the "missing file" row really starts with no
    // file.
    void add()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, word);
        QFETCH(QString, code);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            QVERIFY(testenv::write_file(user_word_path(), before));
        QVERIFY(add_user_word_to_file(user_word_path(), word, code));
        QCOMPARE(QString::fromUtf8(testenv::read_file(user_word_path())), QString::fromUtf8(after));
    }

    // Deleting takes out only the first exact match and the empty lines; order is kept and no
    // header is added.
    void remove_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("found");
        QTest::newRow("absent: only empty lines go")
            << QByteArray("[UserWord]\nzz=末\n\nab=你\n\n")
            << QByteArray("[UserWord]\nzz=末\nab=你\n") << false;
        QTest::newRow("first of two identical lines")
            << QByteArray("[UserWord]\nab=你好\nb=乙\nab=你好\n")
            << QByteArray("[UserWord]\nb=乙\nab=你好\n") << true;
        // The match is byte for byte: "AB=你好" and the trailing-space line stay.
        QTest::newRow("exact and case-sensitive")
            << QByteArray("[UserWord]\nAB=你好\nab=你好 \nab=你好\n")
            << QByteArray("[UserWord]\nAB=你好\nab=你好 \n") << true;
        QTest::newRow("no header: nothing else changes")
            << QByteArray("b=乙\nab=你好\na=甲\n") << QByteArray("b=乙\na=甲\n") << true;
    }
    void remove()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, found);
        QVERIFY(testenv::write_file(user_word_path(), before));
        // Starts opposite to the expected value so that both outcomes prove the flag was written.
        bool wasThere = !found;
        QVERIFY(delete_user_word_from_file(user_word_path(), "你好", "ab", &wasThere));
        QCOMPARE(wasThere, found);
        QCOMPARE(QString::fromUtf8(testenv::read_file(user_word_path())), QString::fromUtf8(after));
    }

    // An empty or blank word is reported before an empty code. Codes reject any whitespace,
    // control character or '=', while words reject line breaks, tabs, zero and other control
    // characters but may hold '=' and spaces.
    void user_word_rule_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("fault");
        const int none = int(UserWordFault::None), emptyWord = int(UserWordFault::EmptyWord),
                  badWord = int(UserWordFault::BadWord), emptyCode = int(UserWordFault::EmptyCode),
                  badCode = int(UserWordFault::BadCode);
        QTest::newRow("plain") << "你好"
                               << "ab" << none;
        QTest::newRow("word holding = and spaces") << "a = b 好"
                                                   << "ab" << none;
        QTest::newRow("placeholders") << "$Y年$M月"
                                      << "date" << none;
        QTest::newRow("joined emoji (format character)") << "👩\u200D💻"
                                                         << "ab" << none;
        QTest::newRow("empty word") << ""
                                    << "ab" << emptyWord;
        QTest::newRow("blank word") << " \u3000"
                                    << "ab" << emptyWord;
        QTest::newRow("both empty") << ""
                                    << "" << emptyWord;
        QTest::newRow("line feed in word") << "好\n坏 abcd"
                                           << "vbvb" << badWord;
        QTest::newRow("carriage return in word") << "好\r坏"
                                                 << "ab" << badWord;
        QTest::newRow("tab in word") << "好\t坏"
                                     << "ab" << badWord;
        // The length 7 keeps the zero byte between the two 3-byte characters.
        QTest::newRow("zero in word") << QString::fromUtf8("好\0坏", 7) << "ab" << badWord;
        QTest::newRow("line separator in word") << "好\u2028坏"
                                                << "ab" << badWord;
        QTest::newRow("next line in word") << "好\u0085坏"
                                           << "ab" << badWord;
        QTest::newRow("delete in word") << "好\x7f"
                                        << "ab" << badWord;
        QTest::newRow("empty code") << "好"
                                    << "" << emptyCode;
        QTest::newRow("tab in code") << "好"
                                     << "vb\tvb" << badCode;
        QTest::newRow("space in code") << "好"
                                       << "a b" << badCode;
        QTest::newRow("ideographic space in code") << "好"
                                                   << "a\u3000b" << badCode;
        QTest::newRow("no-break space in code") << "好"
                                                << "a\u00A0b" << badCode;
        QTest::newRow("= in code") << "好"
                                   << "a=b" << badCode;
        QTest::newRow("line feed in code") << "好"
                                           << "ab\n"
                                           << badCode;
        QTest::newRow("escape in code") << "好"
                                        << "a\x1b" << badCode;
    }
    void user_word_rule()
    {
        QFETCH(QString, word);
        QFETCH(QString, code);
        QFETCH(int, fault);
        QCOMPARE(int(check_user_word(word, code)), fault);
        // A code with '=' is not checked as a line, because a line splits at its first '=' and the
        // code would not come back whole.
        if (!code.contains('='))
            QCOMPARE(int(check_user_word_line(user_word_entry(word, code))), fault);
    }

    // The left side of the first '=' is the code: "=好" is EmptyCode and "a=b=c" is a valid entry.
    void user_word_line_rule_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("fault");
        QTest::newRow("entry") << "vbvb=好" << int(UserWordFault::None);
        QTest::newRow("split at the first =") << "a=b=c" << int(UserWordFault::None);
        QTest::newRow("no =") << "坏 abcd" << int(UserWordFault::NotAnEntry);
        QTest::newRow("blank line") << "  " << int(UserWordFault::NotAnEntry);
        QTest::newRow("only =") << "=" << int(UserWordFault::EmptyWord);
        QTest::newRow("no code") << "=好" << int(UserWordFault::EmptyCode);
    }
    void user_word_line_rule()
    {
        QFETCH(QString, line);
        QFETCH(int, fault);
        QCOMPARE(int(check_user_word_line(line)), fault);
        UserWordFault found = UserWordFault::None;
        // Only index 3 may be reported: the header, the empty line and "ab=好" are all acceptable.
        const int at = find_invalid_user_word_line({"[UserWord]", "", "ab=好", line}, &found);
        QCOMPARE(at, fault == int(UserWordFault::None) ? -1 : 3);
        QCOMPARE(int(found), fault);
    }

    // Whoever calls them, adding and deleting store nothing that breaks the
    // rule: the file keeps every byte, and the log says why.
    void invalid_pairs_leave_the_file_alone_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("code");
        QTest::newRow("line break in the word") << "好\n坏 abcd"
                                                << "vbvb";
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("tab in the code") << "好"
                                         << "vb\tvb";
        QTest::newRow("= in the code") << "好"
                                       << "vb=vb";
    }
    void invalid_pairs_leave_the_file_alone()
    {
        QFETCH(QString, word);
        QFETCH(QString, code);
        // The blank line would not survive an add, so identical bytes after both calls show that
        // nothing was written.
        const QByteArray before("[UserWord]\n\nzz=末\n=\n");
        QVERIFY(testenv::write_file(user_word_path(), before));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid! refused: "));
        QVERIFY(!add_user_word_to_file(user_word_path(), word, code));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid! refused: "));
        // found starts true so a refused delete must be seen to clear it.
        bool found = true;
        QVERIFY(!delete_user_word_from_file(user_word_path(), word, code, &found));
        QVERIFY(!found);
        QCOMPARE(testenv::read_file(user_word_path()), before);
    }

    void rewrite_replaces_the_file_whole()
    {
        // Another name for the old file keeps the old bytes only if the
        // rewrite went to a new file that was renamed into place: a
        // truncate-and-write would have changed both names.
        QVERIFY(testenv::write_file(user_word_path(), "[UserWord]\nb=乙\n"));
        // Placed outside the data directory so that the listing below sees only user_word.txt.
        const QString link = testenv::scratch_dir() + "/old_user_word.txt";
        QFile::remove(link);
        QCOMPARE(::link(user_word_path().toUtf8().constData(), link.toUtf8().constData()), 0);
        QVERIFY(add_user_word_to_file(user_word_path(), "甲", "a"));
        QCOMPARE(testenv::read_file(link), QByteArray("[UserWord]\nb=乙\n"));
        QCOMPARE(testenv::read_file(user_word_path()), QByteArray("[UserWord]\na=甲\nb=乙\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(testenv::data_dir() + "/data").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"user_word.txt"});
    }

    // A rewrite replaces the content, not what the user set up around the
    // file: its permission bits stay, and a symbolic link stays a link to
    // the file that gets the new content.
    void rewrite_keeps_mode_and_link_data()
    {
        QTest::addColumn<bool>("viaLink");
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 0600") << false << 0600;
        QTest::newRow("mode 0664") << false << 0664;
        QTest::newRow("symbolic link") << true << 0640;
    }
    // For the link row the real file is in the scratch directory and user_word_path becomes a
    // symbolic link to it, made after the mode is set on the real file.
    void rewrite_keeps_mode_and_link()
    {
        QFETCH(bool, viaLink);
        QFETCH(int, mode);
        const QString real =
            viaLink ? testenv::scratch_dir() + "/elsewhere/user_word.txt" : user_word_path();
        QVERIFY(testenv::write_file(real, "[UserWord]\nb=乙\n"));
        // chmod sets the exact mode, so the process umask has no say in the starting bits.
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
        if (viaLink) {
            QVERIFY(QDir().mkpath(QFileInfo(user_word_path()).path()));
            QVERIFY(QFile::link(real, user_word_path()));
        }
        QVERIFY(add_user_word_to_file(user_word_path(), "甲", "a"));
        QCOMPARE(testenv::read_file(real), QByteArray("[UserWord]\na=甲\nb=乙\n"));
        // A new file renamed over the link would replace the link itself, so isSymLink must still
        // match viaLink.
        QCOMPARE(QFileInfo(user_word_path()).isSymLink(), viaLink);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        // Masking with 07777 drops the file-type bits and keeps the permissions together with the
        // set-ID and sticky bits, so a file with mode 0600 compares equal to 0600.
        QCOMPARE(int(st.st_mode & 07777), mode);
    }

    void unreadable_file_is_left_alone()
    {
        // A directory where the file should be cannot be read as one.
        QVERIFY(QDir().mkpath(user_word_path()));
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QRegularExpression::escape(user_word_path()) + ".* open failed!"));
        // A directory at the path cannot be opened as the file, so adding must log the path with
        // "open failed!" and return false.
        QVERIFY(!add_user_word_to_file(user_word_path(), "甲", "a"));
        QVERIFY(QFileInfo(user_word_path()).isDir());
        // rmdir is needed because QFile::remove in init does not remove directories.
        QVERIFY(QDir().rmdir(user_word_path()));
    }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, since nothing here creates widgets.
QTEST_GUILESS_MAIN(TestUserWordFile)
#include "tst_userwordfile.moc"
