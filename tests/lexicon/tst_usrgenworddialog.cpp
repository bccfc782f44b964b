// The dialog "青禾造词": the default user word file it creates, its
// validator, buttons, title colours and dragging on a real X server. The
// file's rules are tst_userwordfile's.
#include "common/datadir.h"
#include "lexicon/defaultfiles.h"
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

namespace {

// Each call builds the path fresh from testenv::data_dir(). `init()` deletes that file before
// every test, so each first dialog finds no user word file there.
QString user_word_path()
{
    return testenv::data_dir() + QStringLiteral("/data/user_word.txt");
}

// Opens a new QSettings on config.ini at each call, so the value is whatever Settings last wrote
// to the file. A missing key gives an empty string.
QString flag_value(const char *key)
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    return ini.value(QStringLiteral("Misc/") + key).toString();
}

} // namespace

class TestUsrGenWordDialog : public QObject
{
    Q_OBJECT

private slots:
    // Loads the settings once for the run. The tests then reset the flag through Settings and read
    // it back from the file through flag_value().
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
    }
    // Runs before every test function, so a dialog constructed in any test starts without the
    // file.
    void init() { QFile::remove(user_word_path()); }

    // The flag is set to 0 before construction, so the "1" checked later can only come from the
    // dialog creating the file.
    void dialog_creates_default_file_once()
    {
        Settings::save_userWord_change_flg_to_file(0);
        {
            UsrGenWordDialog dialog;
            QCOMPARE(dialog.user_word_file(), user_word_path());
        }
        // Read after the inner scope has destroyed the dialog, so the file is checked as it stays
        // on disk.
        const QByteArray text = testenv::read_file(user_word_path());
        QCOMPARE(text, default_user_word_file());
        // Every line ends in '\n', so there are 21 lines: the "[UserWord]" header and 20 entries.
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

    // Each row gives the characters typed and what the field keeps. Only lowercase letters
    // survive, at most 16 of them: the 17 letters "a" to "q" lose the "q".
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
    void code_field_validator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        UsrGenWordDialog dialog;
        auto *code = dialog.findChild<QLineEdit *>("ledtWordCode");
        QVERIFY(code);
        // keyClicks sends one key event per character, so the validator judges each in turn:
        // "aBcD" drops B and D and keeps "ac".
        QTest::keyClicks(code, typed);
        QCOMPARE(code->text(), kept);
    }

    // The flag is reset after construction, because constructing the dialog creates the default
    // file, which sets the flag to 1.
    void ok_saves_sets_flag_and_signals()
    {
        UsrGenWordDialog dialog;
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy changed(&dialog, &UsrGenWordDialog::signal_user_word_changed);
        // slot_show_dialog returns only once the dialog is closed, so the checks and the OK click
        // run from this timer while it is shown.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QVERIFY(dialog.isVisible());
            maybe_screenshot(&dialog, "user-word-dialog");
            QCOMPARE(dialog.findChild<QLineEdit *>("ledtWordText")->text(), QString("你好"));
            dialog.findChild<QPushButton *>("btnOk")->click();
        });
        // The word is "你好" and the code is "ab". Saving writes them as the line "ab=你好", code
        // first.
        dialog.slot_show_dialog("你好", "ab");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("1"));
        // The newlines on both sides make this match a whole line of the file, not part of one.
        QVERIFY(testenv::read_file(user_word_path()).contains("\nab=你好\n"));
        // The fields keep their texts.
        QCOMPARE(dialog.findChild<QLineEdit *>("ledtWordCode")->text(), QString("ab"));
    }

    // The fields may come filled from the engine, past the code validator.
    void ok_refuses_an_invalid_pair_data()
    {
        // Each row is a pair the validator never saw, plus the single text the refusal box must
        // show.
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
        // The code "vbvb" is valid, so only the newline in the word can cause the refusal.
        QTest::newRow("line break in the word") << "好\n坏 abcd"
                                                << "vbvb"
                                                << "词组不能含有换行或控制字符！";
        // The word is valid here, so the tab in the code alone must cause the refusal.
        QTest::newRow("tab in the code") << "你好"
                                         << "a\tb"
                                         << "编码不能含有换行、控制字符、空白或“=”！";
    }
    void ok_refuses_an_invalid_pair()
    {
        QFETCH(QString, word);
        QFETCH(QString, code);
        QFETCH(QString, message);
        UsrGenWordDialog dialog;
        // Taken after construction, so `before` already holds the default file the dialog created.
        const QByteArray before = testenv::read_file(user_word_path());
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy changed(&dialog, &UsrGenWordDialog::signal_user_word_changed);
        // ModalScript answers the message box with the button "确认(&OK)" and records each box's
        // text. Exactly one text is expected afterwards.
        ModalScript clicker(QStringList{"确认(&OK)"});
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QPushButton *>("btnOk")->click(); // runs the refusal box
            // Still open after the refusal: leave it.
            QVERIFY(dialog.isVisible());
            // Exit closes the dialog, which lets slot_show_dialog return to the checks below.
            dialog.findChild<QPushButton *>("btnExit")->click();
        });
        dialog.slot_show_dialog(word, code);
        // Exactly one box, with the message of this row, was shown.
        QCOMPARE(clicker.texts, QStringList{message});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(testenv::read_file(user_word_path()), before);
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("0"));
    }

    // Exit empties both fields and leaves the file untouched, unlike OK, which keeps the texts.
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

    // The slot works without the dialog being shown: one call emits the change signal once and
    // writes the flag as 1.
    void editor_save_signal_sets_flag()
    {
        UsrGenWordDialog dialog;
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy changed(&dialog, &UsrGenWordDialog::signal_user_word_changed);
        dialog.slot_userWord_file_saved();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("1"));
    }

    // Needs a real window system. Activation and exposure arrive asynchronously, hence
    // QTRY_COMPARE for the style sheets.
    void title_follows_activation_and_drag_moves()
    {
        UsrGenWordDialog dialog;
        QWidget other;
        dialog.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // "label" is the title bar label whose style sheet switches between white on blue (active)
        // and black on grey (inactive).
        auto *title = dialog.findChild<QLabel *>("label");
        QApplication::setActiveWindow(&dialog);
        QTRY_COMPARE(title->styleSheet(),
                     QString("color: rgb(255, 255, 255);background-color: rgb(10, 120, 203);"));
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(title->styleSheet(),
                     QString("color: rgb(0, 0, 0);background-color: rgb(200, 200, 200);"));

        // A press on the title passes to the dialog and starts a drag.
        dialog.move(100, 100);
        // Polled, because on a real X server the move takes effect asynchronously.
        QTRY_COMPARE(dialog.pos(), QPoint(100, 100));
        // The drag works in global coordinates. The press point (20, 10) inside the label is
        // mapped to global for every later event.
        const QPoint start = title->mapToGlobal(QPoint(20, 10));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), start, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &press);
        // The pointer moves by (30, 25) globally with the left button held. The dialog follows by
        // the same amount: (100, 100) + (30, 25) = (130, 125).
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 40), start + QPoint(30, 25), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        QCOMPARE(dialog.pos(), QPoint(130, 125));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 40), start + QPoint(30, 25),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &release);
        // The dialog accepts the release, which ends the drag.
        QVERIFY(release.isAccepted());
        // After the release, moves no longer drag.
        QMouseEvent later(QEvent::MouseMove, QPointF(80, 80), start + QPoint(60, 60), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        // The pointer is now (60, 60) from the start with no button held, yet the position stays
        // at (130, 125).
        QApplication::sendEvent(&dialog, &later);
        QCOMPARE(dialog.pos(), QPoint(130, 125));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the X connection need.
QTEST_MAIN(TestUsrGenWordDialog)
#include "tst_usrgenworddialog.moc"
