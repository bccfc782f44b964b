// The user word file and the dialog "青禾造词": the rewrite rules of adding
// and deleting, the default file, atomic replacement, and the dialog's
// validator, buttons, title colours and dragging on a real X server.
#include "lexicon/defaultfiles.h"
#include "lexicon/userwordfile.h"
#include "lexicon/usrgenworddialog.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "shots.h"
#include "testenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <unistd.h>

namespace {

// Exercises the user word file functions and the UsrGenWordDialog through Qt Test data-driven
// slots: each _data slot builds named rows, and its partner slot fetches them, writes the starting
// bytes, calls the code under test and compares what is read back. init deletes the file before
// every test function, so each test starts from a missing file unless it writes one. The dialog
// tests rely on this to see the default file being created. Several tests zero userWordFlg first,
// so that flag_value reading it back from disk shows whether the code set it. Dialog tests call
// slot_show_dialog, which returns only after the dialog has closed, so each one queues a
// zero-delay timer that runs inside it to inspect the fields and click the buttons.
QString user_word_path()
{
    return testenv::data_dir() + QStringLiteral("/data/user_word.txt");
}

// Opens the configuration file itself, so a test sees the value that was written to disk. A
// missing key yields an empty QString, which equals neither "0" nor "1".
QString flag_value(const char *key)
{
    QSettings ini(Settings::config_file_path(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    return ini.value(QStringLiteral("Misc/") + key).toString();
}

} // namespace

class TestUserWord : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function; the dialog and flag tests below read and write the
    // settings loaded here.
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
    }
    // Runs before every test function. Removing a missing file only returns false, but it cannot
    // remove a directory, which is why unreadable_file_is_left_alone cleans up after itself.
    void init() { QFile::remove(user_word_path()); }

    // Rows fix the exact bytes of a rewrite after adding: a single "[UserWord]" header comes
    // first, then the entries in sorted line order. Blank lines, repeated lines and stray headers
    // are dropped, CRLF becomes LF, and a leading byte-order mark goes.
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
        // The default file begins with the 11-byte line "[UserWord]\n", so mid(11) is the default
        // entries without the header, and the new line "a=啊" lands directly below the header.
        QTest::newRow("code a sorts first")
            << default_user_word_file() << "啊"
            << "a" << QByteArray("[UserWord]\na=啊\n") + default_user_word_file().mid(11);
        // Sorting compares whole lines, so "time=$H时" comes before "time=$h时" because 'H' sorts
        // before 'h'. The two identical "$h" lines collapse to one.
        QTest::newRow("capitals before lower case, repeats and blanks dropped")
            << QByteArray("[UserWord]\n\ntime=$h时\ntime=$h时\n\n") << "$H时"
            << "time" << QByteArray("[UserWord]\ntime=$H时\ntime=$h时\n");
        // An empty before is not written, so the file is missing and adding creates it, header
        // included.
        QTest::newRow("missing file") << QByteArray() << "你好"
                                      << "ab" << QByteArray("[UserWord]\nab=你好\n");
        // The explicit lengths keep the zero byte, at which a plain char-pointer constructor would
        // stop. The 11 header bytes, "b=" 2, the zero 1, "x\n" 2, "c=" 2, 丙 3 and "\n" 1 make 22,
        // and the added "a=甲\n" brings 6 more for 28.
        QTest::newRow("zero byte in an entry")
            << QByteArray("[UserWord]\nb=\0x\nc=丙\n", 22) << "甲"
            << "a" << QByteArray("[UserWord]\na=甲\nb=\0x\nc=丙\n", 28);
        QTest::newRow("CRLF, byte-order mark, stray header")
            << QByteArray("\xEF\xBB\xBF[UserWord]\r\nb=乙\r\n[UserWord]\r\n") << "甲"
            << "a" << QByteArray("[UserWord]\na=甲\nb=乙\n");
    }
    // The bytes are compared as QStrings so that a failure prints readable text.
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

    // Deleting removes only the first line equal to "ab=你好" and drops empty lines, but unlike
    // adding it neither sorts the entries nor adds a header.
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
        // Neither "AB=你好" nor the line with a trailing space matches, so only the last line goes.
        QTest::newRow("exact and case-sensitive")
            << QByteArray("[UserWord]\nAB=你好\nab=你好 \nab=你好\n")
            << QByteArray("[UserWord]\nAB=你好\nab=你好 \n") << true;
        QTest::newRow("no header: nothing else changes")
            << QByteArray("b=乙\nab=你好\na=甲\n") << QByteArray("b=乙\na=甲\n") << true;
    }
    // wasThere starts at the opposite of the expected value, so the comparison proves the call
    // wrote it in both cases. The call returns true even when nothing was found.
    void remove()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, found);
        QVERIFY(testenv::write_file(user_word_path(), before));
        bool wasThere = !found;
        QVERIFY(delete_user_word_from_file(user_word_path(), "你好", "ab", &wasThere));
        QCOMPARE(wasThere, found);
        QCOMPARE(QString::fromUtf8(testenv::read_file(user_word_path())), QString::fromUtf8(after));
    }

    // The rows show the order of checks: an empty or blank word is reported before an empty code.
    // A word may hold '=', spaces and a zero-width joiner, but no line break, tab, zero, other
    // control character or line separator. A code rejects any whitespace (including ideographic
    // and no-break spaces), any control character and '='.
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
        // The length 7 (3 bytes, the zero, 3 bytes) keeps the zero byte inside the word.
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
    // Each pair is also checked as the entry line that user_word_entry builds, so the pair rule
    // and the line rule must agree. A code holding '=' is skipped because a line is split at its
    // first '=', so such a code would not come back whole.
    void user_word_rule()
    {
        QFETCH(QString, word);
        QFETCH(QString, code);
        QFETCH(int, fault);
        QCOMPARE(int(check_user_word(word, code)), fault);
        if (!code.contains('='))
            QCOMPARE(int(check_user_word_line(user_word_entry(word, code))), fault);
    }

    // A line with no '=', or with only blanks, is NotAnEntry. "a=b=c" is valid because only the
    // first '=' splits it, and "=好" lacks a code, so the left side is the code.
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
    // The line under test sits at index 3, after a header, an empty line and a valid entry, none
    // of which may be reported. The index is therefore -1 for a valid line and 3 otherwise, and
    // found must carry the same fault.
    void user_word_line_rule()
    {
        QFETCH(QString, line);
        QFETCH(int, fault);
        QCOMPARE(int(check_user_word_line(line)), fault);
        UserWordFault found = UserWordFault::None;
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
    // Adding always drops blank lines, so the blank line in before still being there proves
    // neither call rewrote the file. ignoreMessage also fails the test if the expected warning is
    // never logged, and found starts true to prove a refused delete clears it.
    void invalid_pairs_leave_the_file_alone()
    {
        QFETCH(QString, word);
        QFETCH(QString, code);
        const QByteArray before("[UserWord]\n\nzz=末\n=\n");
        QVERIFY(testenv::write_file(user_word_path(), before));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid! refused: "));
        QVERIFY(!add_user_word_to_file(user_word_path(), word, code));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid! refused: "));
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
        // The second name is made outside the data directory, so the listing below sees only the
        // user word file; ::link returns 0 when the hard link is made.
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

    void unreadable_file_is_left_alone()
    {
        // A directory where the file should be cannot be read as one.
        QVERIFY(QDir().mkpath(user_word_path()));
        // The path is escaped so that any special characters in the test directory are matched
        // literally before "open failed!".
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QRegularExpression::escape(user_word_path()) + ".* open failed!"));
        QVERIFY(!add_user_word_to_file(user_word_path(), "甲", "a"));
        QVERIFY(QFileInfo(user_word_path()).isDir());
        // The directory is removed here because the QFile::remove in init cannot remove it.
        QVERIFY(QDir().rmdir(user_word_path()));
    }

    // The flag is zeroed first, so reading "1" afterwards proves that constructing the dialog set
    // it. Since init removed the file, the constructor finds none and writes
    // default_user_word_file().
    void dialog_creates_default_file_once()
    {
        Settings::save_userWord_change_flg_to_file(0);
        {
            UsrGenWordDialog dialog;
            QCOMPARE(dialog.user_word_file(), user_word_path());
        }
        const QByteArray text = testenv::read_file(user_word_path());
        QCOMPARE(text, default_user_word_file());
        // The text ends with a newline, so 21 newlines mean 21 lines: the header, then the two
        // date lines through to the two year lines.
        QCOMPARE(text.count('\n'), 21);
        QVERIFY(text.startsWith("[UserWord]\ndate=$Y年$M月$D日\ndate=$y年$m月$d日\n"));
        QVERIFY(text.endsWith("year=$Y年\nyear=$y年\n"));
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("1"));

        // An existing file is never overwritten, and the flag stays.
        Settings::save_userWord_change_flg_to_file(0);
        QVERIFY(testenv::write_file(user_word_path(), "[UserWord]\nmine=我的\n"));
        UsrGenWordDialog again;
        QCOMPARE(testenv::read_file(user_word_path()), QByteArray("[UserWord]\nmine=我的\n"));
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("0"));
    }

    // Typing goes through the code field's validator: only lower-case a to z are kept, at most 16
    // of them.
    void code_field_validator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters") << "abcd"
                                 << "abcd";
        QTest::newRow("capitals") << "aBcD"
                                  << "ac";
        QTest::newRow("digits") << "a1b2"
                                << "ab";
        QTest::newRow("17th letter") << "abcdefghijklmnopq"
                                     << "abcdefghijklmnop";
        QTest::newRow("space and symbols") << "a b=c"
                                           << "abc";
    }
    // keyClicks sends one key event per character, so rejected characters drop out one at a time
    // and the rest keep their order, as "aBcD" becomes "ac".
    void code_field_validator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        UsrGenWordDialog dialog;
        auto *code = dialog.findChild<QLineEdit *>("ledtWordCode");
        QVERIFY(code);
        QTest::keyClicks(code, typed);
        QCOMPARE(code->text(), kept);
    }

    // The flag is zeroed after the constructor, which sets it when it creates the default file, so
    // a "1" afterwards comes from the OK click alone.
    void ok_saves_sets_flag_and_signals()
    {
        UsrGenWordDialog dialog;
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy changed(&dialog, &UsrGenWordDialog::signal_user_word_changed);
        // The timer fires once slot_show_dialog is showing the dialog, with the fields already
        // filled from its arguments.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QVERIFY(dialog.isVisible());
            maybe_screenshot(&dialog, "user-word-dialog");
            QCOMPARE(dialog.findChild<QLineEdit *>("ledtWordText")->text(), QString("你好"));
            dialog.findChild<QPushButton *>("btnOk")->click();
        });
        dialog.slot_show_dialog("你好", "ab");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("1"));
        // The surrounding newlines show the pair was stored as a whole line among the default
        // entries.
        QVERIFY(testenv::read_file(user_word_path()).contains("\nab=你好\n"));
        // The fields keep their texts.
        QCOMPARE(dialog.findChild<QLineEdit *>("ledtWordCode")->text(), QString("ab"));
    }

    // The fields may come filled from the engine, past the code validator.
    void ok_refuses_an_invalid_pair_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no word") << ""
                                 << "ab"
                                 << "词组不能为空！";
        QTest::newRow("blank word") << "  "
                                    << "ab"
                                    << "词组不能为空！";
        QTest::newRow("no code") << "你好"
                                 << ""
                                 << "编码不能为空！";
        QTest::newRow("line break in the word") << "好\n坏 abcd"
                                                << "vbvb"
                                                << "词组不能含有换行或控制字符！";
        QTest::newRow("tab in the code") << "你好"
                                         << "a\tb"
                                         << "编码不能含有换行、控制字符、空白或“=”！";
    }
    // The pair reaches the fields through slot_show_dialog, past the validator, so the OK
    // handler's own check has to refuse it. The test expects clicker to have collected exactly one
    // text, the row's refusal message.
    void ok_refuses_an_invalid_pair()
    {
        QFETCH(QString, word);
        QFETCH(QString, code);
        QFETCH(QString, message);
        UsrGenWordDialog dialog;
        // This is the default file the constructor just wrote, so a refused OK must leave it byte
        // for byte.
        const QByteArray before = testenv::read_file(user_word_path());
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy changed(&dialog, &UsrGenWordDialog::signal_user_word_changed);
        ModalScript clicker(QStringList{"确认(&OK)"});
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QPushButton *>("btnOk")->click(); // runs the refusal box
            // Still open after the refusal: leave it.
            QVERIFY(dialog.isVisible());
            dialog.findChild<QPushButton *>("btnExit")->click();
        });
        dialog.slot_show_dialog(word, code);
        QCOMPARE(clicker.texts, QStringList{message});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(testenv::read_file(user_word_path()), before);
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("0"));
    }

    // Exit empties both fields, unlike OK, and it neither writes nor signals.
    void exit_clears_and_writes_nothing()
    {
        UsrGenWordDialog dialog;
        const QByteArray before = testenv::read_file(user_word_path());
        QSignalSpy changed(&dialog, &UsrGenWordDialog::signal_user_word_changed);
        QTimer::singleShot(0, &dialog,
                           [&dialog] { dialog.findChild<QPushButton *>("btnExit")->click(); });
        dialog.slot_show_dialog("你好", "ab");
        QCOMPARE(dialog.findChild<QLineEdit *>("ledtWordText")->text(), QString());
        QCOMPARE(dialog.findChild<QLineEdit *>("ledtWordCode")->text(), QString());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(testenv::read_file(user_word_path()), before);
    }

    void editor_save_signal_sets_flag()
    {
        UsrGenWordDialog dialog;
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy changed(&dialog, &UsrGenWordDialog::signal_user_word_changed);
        // Called directly with no dialog shown; it must still emit once and set the flag on disk.
        dialog.slot_userWord_file_saved();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("1"));
    }

    // Needs a real window system: the second window gives activation somewhere to go. QTRY_COMPARE
    // polls because the title only changes once the activation events arrive.
    void title_follows_activation_and_drag_moves()
    {
        UsrGenWordDialog dialog;
        QWidget other;
        dialog.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *title = dialog.findChild<QLabel *>("label");
        QApplication::setActiveWindow(&dialog);
        QTRY_COMPARE(title->styleSheet(),
                     QString("color: rgb(255, 255, 255);background-color: rgb(10, 120, 203);"));
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(title->styleSheet(),
                     QString("color: rgb(0, 0, 0);background-color: rgb(200, 200, 200);"));

        // A press on the title passes to the dialog and starts a drag.
        dialog.move(100, 100);
        QTRY_COMPARE(dialog.pos(), QPoint(100, 100));
        // The press goes to the title label at its local point (20,10), with the matching global
        // point that the drag measures from.
        const QPoint start = title->mapToGlobal(QPoint(20, 10));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), start, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 40), start + QPoint(30, 25), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        // Moving the global point by (30,25) moves the dialog by the same amount, so (100,100)
        // becomes (130,125).
        QCOMPARE(dialog.pos(), QPoint(130, 125));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 40), start + QPoint(30, 25),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &release);
        // The dialog must accept the release, which ends the drag.
        QVERIFY(release.isAccepted());
        // After the release, moves no longer drag.
        QMouseEvent later(QEvent::MouseMove, QPointF(80, 80), start + QPoint(60, 60), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &later);
        QCOMPARE(dialog.pos(), QPoint(130, 125));
    }
};

// QTEST_MAIN creates a full QApplication because these tests build widgets and windows.
QTEST_MAIN(TestUserWord)
#include "tst_userword.moc"
