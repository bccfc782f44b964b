// The table text editor on a real X server: the five files it edits, the
// save rules per file, the single close question, the code tables through
// the real conversion library in a private directory, and find.
#include "common/datadir.h"
#include "convert/tarnelconversiontool.h"
#include "lexicon/defaultfiles.h"
#include "lexicon/texteditwin.h"
#include "lexicon/textfinddialog.h"
#include "lexiconfiles.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "shots.h"
#include "testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using lexiconfiles::flag_value;
using lexiconfiles::table_as_text;

// Builds a path under the test data directory; the three helpers below name the files and the
// lexicon directory that the editor works on.
QString data_file(const QString &rel)
{
    return testenv::data_dir() + "/" + rel;
}
QString user_word_path()
{
    return data_file("data/user_word.txt");
}
QString quick_table_path()
{
    return data_file("data/quick_table.txt");
}
QString lexicon_dir()
{
    return data_file("data/mb/default");
}

// Returns the first child action whose text matches exactly, or nullptr. The tests call through
// the result at once, so every text they pass must match a menu entry.
QAction *action(QWidget *win, const QString &text)
{
    for (QAction *a : win->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class TestTextEditor : public QObject
{
    Q_OBJECT

    QPlainTextEdit *editor(TextEditWin &win) { return win.findChild<QPlainTextEdit *>(); }

private slots:
    // Builds two code tables from text: corelex.mb, which wubi mode edits, and attach.mb, which
    // pinyin mode edits, as code_tables_data pairs them. code_tables can then compare the editor
    // with known contents.
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        QVERIFY(QDir().mkpath(lexicon_dir()));
        int count = 0;
        QVERIFY(testenv::write_file(testenv::scratch_dir() + "/w.txt", "a 工 其\naa 式\n"));
        QVERIFY(txt2mb((testenv::scratch_dir() + "/w.txt").toUtf8().constData(),
                       (lexicon_dir() + "/corelex.mb").toUtf8().constData(), &count));
        QVERIFY(testenv::write_file(testenv::scratch_dir() + "/p.txt", "a 啊 阿\nzhong 中\n"));
        QVERIFY(txt2mb((testenv::scratch_dir() + "/p.txt").toUtf8().constData(),
                       (lexicon_dir() + "/attach.mb").toUtf8().constData(), &count));
    }

    // All three change flags start at 0, so each test sees only what its own saves record.
    void init()
    {
        Settings::save_ime_table_changed_flg_to_file(0);
        Settings::save_quickTable_change_flg_to_file(0);
        Settings::save_userWord_change_flg_to_file(0);
    }

    // Constructing the window writes the default quick table when the file is missing; the inner
    // scope destroys that window before the file is read.
    void creates_quick_table_default_once()
    {
        QFile::remove(quick_table_path());
        {
            TextEditWin win;
        }
        const QByteArray text = testenv::read_file(quick_table_path());
        // 201 bytes and equal to default_quick_table_file(): the default is written whole and
        // unchanged.
        QCOMPARE(text.size(), 201);
        QCOMPARE(text, default_quick_table_file());
        QVERIFY(text.contains("#编码只能是1位［a-z,标点]\n"));
        // Writing the default is not a save, so quickTableFlg stays 0.
        QCOMPARE(flag_value("quickTableFlg"), QStringLiteral("0"));
        // A second window finds the file present and leaves the user's content alone.
        QVERIFY(testenv::write_file(quick_table_path(), "s=mine\n"));
        TextEditWin again;
        QCOMPARE(testenv::read_file(quick_table_path()), QByteArray("s=mine\n"));
    }

    void form_and_actions()
    {
        // The form has a fixed 800×600 size, stays above other windows, has three menu shortcuts
        // and uses a 12-point editor font.
        TextEditWin win;
        QCOMPARE(win.objectName(), QStringLiteral("TextEditWin"));
        QCOMPARE(win.size(), QSize(800, 600));
        QVERIFY(win.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(action(&win, "查找(&F)")->shortcut(), QKeySequence("Ctrl+F"));
        QCOMPARE(action(&win, "保存(&S)")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(action(&win, "退出(&E)")->shortcut(), QKeySequence("Ctrl+E"));
        QCOMPARE(editor(win)->font().pointSize(), 12);
    }

    void opens_plain_files_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::newRow("user words") << int(EDIT_USER_WORD) << user_word_path();
        QTest::newRow("quick table") << int(EDIT_QUICK_TABLE) << quick_table_path();
        QTest::newRow("settings") << int(EDIT_SETTING) << config_ini_path();
    }
    void opens_plain_files()
    {
        QFETCH(int, mode);
        QFETCH(QString, path);
        // The user word file gets known content first; the other two rows read whatever is on
        // disk, and the editor must show exactly that.
        if (mode == EDIT_USER_WORD)
            QVERIFY(testenv::write_file(path, "[UserWord]\nab=你好\n"));
        TextEditWin win;
        win.slot_open_textEdit_win(TextEditMode(mode));
        QVERIFY(win.isVisible());
        // The title is the path followed by Qt's [*] placeholder, which shows the modified mark
        // while the window is modified.
        QCOMPARE(win.windowTitle(), path + "[*]");
        QVERIFY(!win.isWindowModified());
        QCOMPARE(editor(win)->toPlainText(), QString::fromUtf8(testenv::read_file(path)));
        // The first edit marks the window modified.
        QTest::keyClicks(editor(win), "x");
        QVERIFY(win.isWindowModified());
        // Answering No to the close question discards the typed x; exactly one question is
        // expected.
        ModalScript clicker(QStringList{"否(&N)"});
        win.close();
        QCOMPARE(clicker.texts, QStringList{"关闭之前是否保存修改？"});
    }

    void unreadable_file_opens_empty()
    {
        QFile::remove(quick_table_path());
        TextEditWin win; // writes the default, which we turn into a directory
        QVERIFY(QFile::remove(quick_table_path()));
        // A directory at the file's path makes the open fail after the window is already built.
        QVERIFY(QDir().mkpath(quick_table_path()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("quick_table.txt.* open failed!"));
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        QVERIFY(win.isVisible());
        // The failure is shown in the title, and the editor stays empty.
        QCOMPARE(win.windowTitle(), QStringLiteral("文件打开失败!"));
        QCOMPARE(editor(win)->toPlainText(), QString());
        win.close(); // nothing typed: no question
        QVERIFY(!win.isVisible());
        // Removing the directory lets later tests write the file again.
        QVERIFY(QDir().rmdir(quick_table_path()));
    }

    void zero_byte_survives_open_and_save()
    {
        // The same 12-byte text with a zero byte as in tst_tablefile; it must come back byte for
        // byte after an open and a save through the window.
        const QByteArray content("s=a\0b\nd=、\n", 12);
        QVERIFY(testenv::write_file(quick_table_path(), content));
        TextEditWin win;
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        ModalScript clicker(QStringList{"确认(&OK)"});
        action(&win, "保存(&S)")->trigger();
        QCOMPARE(clicker.texts, QStringList{"保存成功！"});
        QCOMPARE(testenv::read_file(quick_table_path()), content);
    }

    void saving_user_words_normalises()
    {
        // The input has the header in the middle, blank lines, a repeated b=乙 and entries out of
        // order.
        QVERIFY(testenv::write_file(user_word_path(),
                                    "zz=末\n\nb=乙\nTime=T\nb=乙\n[UserWord]\na=甲\n\n"));
        TextEditWin win;
        QSignalSpy saved(&win, &TextEditWin::signal_userWord_file_saved);
        win.slot_open_textEdit_win(EDIT_USER_WORD);
        ModalScript clicker(QStringList{"确认(&OK)"});
        action(&win, "保存(&S)")->trigger();
        QCOMPARE(clicker.texts, QStringList{"保存成功！"});
        // Expected result: the header appears once and first, the blank lines and the repeated
        // entry are gone, and the entries follow in the order Time, a, b, zz.
        QCOMPARE(saved.count(), 1);
        // The first line was an entry, not the header: it stays.
        QCOMPARE(testenv::read_file(user_word_path()),
                 QByteArray("[UserWord]\nTime=T\na=甲\nb=乙\nzz=末\n"));
        // A successful save clears the modified mark.
        QVERIFY(!win.isWindowModified());
    }

    // Every line must be a pair the engine reads as meant: one that is not
    // is named, and nothing is written.
    void saving_user_words_refuses_invalid_lines_data()
    {
        // Line numbers count every line, blank ones and the header included. In "only =" the =
        // line is third, after the header and an empty line; the last row has no header, so its
        // bad line is the first.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a line without =") << "[UserWord]\nvbvb=好\n坏 abcd\n"
                                          << "第3行“坏 abcd”不是“编码=词组”的形式！";
        QTest::newRow("only =") << "[UserWord]\n\n=\n"
                                << "第3行“=”词组不能为空！";
        QTest::newRow("tab in a code") << "[UserWord]\nvb\tvb=好\nab=你\n"
                                       << "第2行“vb\tvb=好”编码不能含有换行、控制字符、空白或“=”！";
        QTest::newRow("control character in a word")
            << "ab=你\x01好\n"
            << "第1行“ab=你\x01好”词组不能含有换行或控制字符！";
    }
    void saving_user_words_refuses_invalid_lines()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const QByteArray before("[UserWord]\nab=你好\n");
        QVERIFY(testenv::write_file(user_word_path(), before));
        TextEditWin win;
        QSignalSpy saved(&win, &TextEditWin::signal_userWord_file_saved);
        win.slot_open_textEdit_win(EDIT_USER_WORD);
        // setPlainText marks the window modified, as typing does.
        editor(win)->setPlainText(text);
        QVERIFY(win.isWindowModified());
        {
            ModalScript clicker(QStringList{"确认(&OK)"});
            // The warning names the file and the line; the message box puts the file path and the
            // reason under fixed labels.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("user_word.txt line .* is invalid!"));
            action(&win, "保存(&S)")->trigger();
            QCOMPARE(clicker.texts,
                     QStringList{"保存失败！\n文件：" + user_word_path() + "\n原因：" + reason});
        }
        // The file, the saved signal, the flag and the editor text all stay as they were before
        // the save.
        QCOMPARE(testenv::read_file(user_word_path()), before);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("0"));
        QCOMPARE(editor(win)->toPlainText(), text);
        // Still unsaved: closing asks.
        ModalScript clicker(QStringList{"否(&N)"});
        win.close();
        QCOMPARE(clicker.texts, QStringList{"关闭之前是否保存修改？"});
    }

    void quick_table_close_question()
    {
        // The file is reset to the default, so the check after No can compare against it.
        QVERIFY(testenv::write_file(quick_table_path(), default_quick_table_file()));
        TextEditWin win;
        QSignalSpy saved(&win, &TextEditWin::signal_quickTable_file_saved);
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        // Moving to the end makes the inserted line come after the default text.
        editor(win)->moveCursor(QTextCursor::End);
        editor(win)->insertPlainText("q=快\n");
        const QString typed = editor(win)->toPlainText();

        // Cancel: stays open, text intact, asked once.
        {
            ModalScript clicker(QStringList{"取消(&C)"});
            win.close();
            QCOMPARE(clicker.texts, QStringList{"关闭之前是否保存修改？"});
        }
        QVERIFY(win.isVisible());
        QCOMPARE(editor(win)->toPlainText(), typed);

        // The exit action asks the same single question; No writes nothing.
        {
            // Two No answers are offered, but only one question may appear; a second question
            // would show up as a second text.
            ModalScript clicker(QStringList{"否(&N)", "否(&N)"});
            action(&win, "退出(&E)")->trigger();
            QCOMPARE(clicker.texts, QStringList{"关闭之前是否保存修改？"});
        }
        QVERIFY(!win.isVisible());
        QCOMPARE(testenv::read_file(quick_table_path()), default_quick_table_file());
        QCOMPARE(saved.count(), 0);
        QCOMPARE(flag_value("quickTableFlg"), QStringLiteral("0"));
        // Closing the hidden window again asks nothing.
        {
            ModalScript clicker(QStringList{"否(&N)"});
            win.close();
            QCOMPARE(clicker.texts, QStringList());
        }
    }

    void save_then_close_asks_nothing()
    {
        QVERIFY(testenv::write_file(quick_table_path(), default_quick_table_file()));
        TextEditWin win;
        QSignalSpy saved(&win, &TextEditWin::signal_quickTable_file_saved);
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        editor(win)->moveCursor(QTextCursor::End);
        editor(win)->insertPlainText("q=快\xC2\xA0!\n"); // a non-breaking space stays one
        {
            ModalScript clicker(QStringList{"确认(&OK)"});
            action(&win, "保存(&S)")->trigger();
            QCOMPARE(clicker.texts, QStringList{"保存成功！"});
        }
        // The non-breaking space is written as its two UTF-8 bytes C2 A0 and is not turned into an
        // ordinary space.
        QCOMPARE(testenv::read_file(quick_table_path()),
                 default_quick_table_file() + "q=快\xC2\xA0!\n");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(flag_value("quickTableFlg"), QStringLiteral("1"));
        {
            ModalScript clicker(QStringList{"否(&N)"});
            // After a save the window is unmodified, so closing asks nothing.
            win.close();
            QVERIFY(!win.isVisible());
            QCOMPARE(clicker.texts, QStringList());
        }
        // Yes in the question saves before closing.
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        QTest::keyClicks(editor(win), "#");
        ModalScript yes(QStringList{"是(&Y)"});
        win.close();
        QCOMPARE(yes.texts, QStringList{"关闭之前是否保存修改？"});
        QVERIFY(testenv::read_file(quick_table_path()).startsWith("##快速码表"));
    }

    void settings_file_save_reloads()
    {
        // Saving config.ini unchanged still writes it and emits signal_setting_file_changed once;
        // the bytes on disk equal what the editor showed.
        TextEditWin win;
        QSignalSpy changed(&win, &TextEditWin::signal_setting_file_changed);
        win.slot_open_textEdit_win(EDIT_SETTING);
        const QString before = editor(win)->toPlainText();
        QVERIFY(before.contains("[Misc]"));
        ModalScript clicker(QStringList{"确认(&OK)"});
        action(&win, "保存(&S)")->trigger();
        QCOMPARE(clicker.texts, QStringList{"保存成功！"});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QString::fromUtf8(testenv::read_file(config_ini_path())), before);
    }

    // Each row gives the mode, the table file in the lexicon directory and the name of its text
    // form in the private directory.
    void code_tables_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::newRow("wubi") << int(EDIT_WUBI_TABLE) << "corelex.mb"
                              << "tarnel_sys.txt";
        QTest::newRow("pinyin") << int(EDIT_PINYIN_TABLE) << "attach.mb"
                                << "tarnel_pinyin.txt";
    }
    void code_tables()
    {
        QFETCH(int, mode);
        QFETCH(QString, table);
        QFETCH(QString, name);
        const QString inUse = lexicon_dir() + "/" + table;
        // table_as_text gives the table's text form; it is the reference for what the editor must
        // show and what each save must produce.
        const QByteArray original = table_as_text(inUse);
        TextEditWin win;
        QSignalSpy changed(&win, &TextEditWin::signal_imTable_file_changed);
        win.slot_open_textEdit_win(TextEditMode(mode));
        QVERIFY(win.isVisible());

        // The text form lives in a directory of the user's own, not in /tmp.
        const QString path = win.file_path();
        QCOMPARE(QFileInfo(path).fileName(), name);
        QVERIFY(!path.startsWith("/tmp/tarnel_"));
        struct stat st
        {
        };
        // lstat is used rather than stat, so a symlink in place of the directory would not pass as
        // one. The directory must have mode 0700 and belong to the running user.
        QCOMPARE(::lstat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QCOMPARE(st.st_uid, ::getuid());
        QCOMPARE(editor(win)->toPlainText().toUtf8(), original);

        // A malformed line: the save fails, says why, and nothing changes;
        // the edit stays in the window, still unsaved.
        editor(win)->moveCursor(QTextCursor::Start);
        // A capital code at the start of the first line makes the text impossible to convert.
        QTest::keyClicks(editor(win), "BAD ");
        {
            ModalScript clicker(QStringList{"确认(&OK)"});
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("convert txt to mb failed!"));
            action(&win, "保存(&S)")->trigger();
            // Only the start of the message is fixed; the conversion may add detail after the
            // reason.
            QCOMPARE(clicker.texts.size(), 1);
            QVERIFY2(clicker.texts.first().startsWith("保存失败！\n文件：" + inUse +
                                                      "\n原因：码表文本格式错误"),
                     qPrintable(clicker.texts.first()));
        }
        // The table's text, the flag and the signal count show that nothing was replaced or
        // announced.
        QVERIFY(editor(win)->toPlainText().startsWith("BAD "));
        QVERIFY(win.isWindowModified());
        QCOMPARE(table_as_text(inUse), original);
        QCOMPARE(flag_value("imeTableChanged"), QStringLiteral("0"));
        QCOMPARE(changed.count(), 0);

        // A good edit replaces the table in use.
        editor(win)->setPlainText(QString::fromUtf8(original) + "zzz 测\n");
        {
            ModalScript clicker(QStringList{"确认(&OK)"});
            action(&win, "保存(&S)")->trigger();
            QCOMPARE(clicker.texts, QStringList{"保存成功！"});
        }
        // The table now holds the original lines plus the new one, the flag is set, and
        // signal_imTable_file_changed fired once.
        QCOMPARE(table_as_text(inUse), original + "zzz 测\n");
        QCOMPARE(flag_value("imeTableChanged"), QStringLiteral("1"));
        QCOMPARE(changed.count(), 1);

        // Back as it was, for the other tests.
        int count = 0;
        QVERIFY(testenv::write_file(testenv::scratch_dir() + "/back.txt", original));
        QVERIFY(txt2mb((testenv::scratch_dir() + "/back.txt").toUtf8().constData(),
                       inUse.toUtf8().constData(), &count));
        ModalScript clicker(QStringList{"否(&N)"});
        win.close();
    }

    // A hand-edited lexicon name that leads out of data/mb/ is not followed:
    // the editor reads and writes the default lexicon's table.
    void configured_lexicon_leading_out_uses_default()
    {
        // The scope guard writes the saved config.ini back and reloads the settings on every exit
        // from this test, including a failed QVERIFY, which returns early.
        const QByteArray config = testenv::read_file(config_ini_path());
        const auto restoreConfig = qScopeGuard([config] {
            testenv::write_file(config_ini_path(), config);
            Settings::load_all_setting_data_from_file();
        });
        // Where data/mb/../../evil leads.
        const QString evil = testenv::data_dir() + "/evil/corelex.mb";
        QVERIFY(QDir().mkpath(QFileInfo(evil).path()));
        QVERIFY(testenv::write_file(testenv::scratch_dir() + "/evil.txt", "e 恶\n"));
        int count = 0;
        QVERIFY(txt2mb((testenv::scratch_dir() + "/evil.txt").toUtf8().constData(),
                       evil.toUtf8().constData(), &count));
        // The bytes of the table at the escaped path are kept to show afterwards that the save did
        // not touch it.
        const QByteArray evilBytes = testenv::read_file(evil);
        // This config.ini holds only the escaping lexicon name; loading it logs that the value is
        // invalid.
        QVERIFY(testenv::write_file(config_ini_path(), "[Misc]\ncurUsedLexicon=../../evil\n"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("\"../../evil\" is invalid as Misc/curUsedLexicon"));
        Settings::load_all_setting_data_from_file();

        const QByteArray original = table_as_text(lexicon_dir() + "/corelex.mb");
        TextEditWin win;
        win.slot_open_textEdit_win(EDIT_WUBI_TABLE);
        QVERIFY(win.isVisible());
        QCOMPARE(editor(win)->toPlainText().toUtf8(), original);
        editor(win)->setPlainText(QString::fromUtf8(original) + "zzz 测\n");
        {
            ModalScript clicker(QStringList{"确认(&OK)"});
            action(&win, "保存(&S)")->trigger();
            QCOMPARE(clicker.texts, QStringList{"保存成功！"});
        }
        // The addition went into the default lexicon's corelex.mb, and the table under data/evil
        // is byte for byte unchanged.
        QCOMPARE(table_as_text(lexicon_dir() + "/corelex.mb"), original + "zzz 测\n");
        QCOMPARE(testenv::read_file(evil), evilBytes);

        // Restores corelex.mb's original content for later tests.
        QVERIFY(testenv::write_file(testenv::scratch_dir() + "/back.txt", original));
        QVERIFY(txt2mb((testenv::scratch_dir() + "/back.txt").toUtf8().constData(),
                       (lexicon_dir() + "/corelex.mb").toUtf8().constData(), &count));
        win.close();
    }

    void broken_table_does_not_open()
    {
        const QString inUse = lexicon_dir() + "/attach.mb";
        const QByteArray good = testenv::read_file(inUse);
        // Keeping only the first 40 bytes leaves a table that the conversion to text cannot read.
        QVERIFY(testenv::write_file(inUse, good.left(40)));
        TextEditWin win;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("convert mb to txt failed!"));
        win.slot_open_textEdit_win(EDIT_PINYIN_TABLE);
        // A table that cannot be converted leaves the window hidden.
        QVERIFY(!win.isVisible());
        QVERIFY(testenv::write_file(inUse, good));
    }

    // A table that cannot be opened leaves the window with the file it
    // shows: saving that text still goes to that file, never into the
    // table that failed to open.
    void failed_open_keeps_the_shown_file()
    {
        const QString wubi = lexicon_dir() + "/corelex.mb";
        const QString pinyin = lexicon_dir() + "/attach.mb";
        const QByteArray wubiText = table_as_text(wubi);
        const QByteArray good = testenv::read_file(pinyin);
        QVERIFY(testenv::write_file(pinyin, good.left(40)));
        TextEditWin win;
        // Wubi opens without error first, so the window already shows a file when the pinyin open
        // fails.
        win.slot_open_textEdit_win(EDIT_WUBI_TABLE);
        const QString shown = win.file_path();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("convert mb to txt failed!"));
        win.slot_open_textEdit_win(EDIT_PINYIN_TABLE);
        QVERIFY(win.isVisible());
        // The failed open changed neither the mode nor the file path.
        QCOMPARE(win.mode(), EDIT_WUBI_TABLE);
        QCOMPARE(win.file_path(), shown);
        editor(win)->setPlainText(QString::fromUtf8(wubiText) + "zzz 测\n");
        {
            ModalScript clicker(QStringList{"确认(&OK)"});
            action(&win, "保存(&S)")->trigger();
            QCOMPARE(clicker.texts, QStringList{"保存成功！"});
        }
        // The save went into corelex.mb, and the truncated attach.mb keeps its 40 bytes.
        QCOMPARE(testenv::read_file(pinyin), good.left(40));
        QCOMPARE(table_as_text(wubi), wubiText + "zzz 测\n");

        // Both tables are put back: attach.mb from its saved bytes and corelex.mb from its
        // original text.
        QVERIFY(testenv::write_file(pinyin, good));
        int count = 0;
        QVERIFY(testenv::write_file(testenv::scratch_dir() + "/back.txt", wubiText));
        QVERIFY(txt2mb((testenv::scratch_dir() + "/back.txt").toUtf8().constData(),
                       wubi.toUtf8().constData(), &count));
        win.close();
    }

    void planted_private_directory_is_refused()
    {
        // A name planted in the temporary directory by someone else (here: a
        // symlink) is refused (tst_tablefile has the rule): the code table
        // does not open, and nothing is written where the link points.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // Same setup as private_directory_is_checked: no runtime directory, and a symlink at
        // tarnel-<uid> in the temporary directory that points into the scratch area.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString planted = QDir::tempPath() + QStringLiteral("/tarnel-%1").arg(::getuid());
        QDir(planted).removeRecursively();
        QFile::remove(planted);
        const QString elsewhere = testenv::scratch_dir() + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, planted));
        TextEditWin win;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid!"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("convert mb to txt failed!"));
        win.slot_open_textEdit_win(EDIT_WUBI_TABLE);
        QVERIFY(!win.isVisible());
        // An empty target shows that no text form was written through the link.
        QVERIFY(QDir(elsewhere).isEmpty());
        QVERIFY(QFile::remove(planted));
        qputenv("XDG_RUNTIME_DIR", runtime);
    }

    void opening_discards_unsaved_edits()
    {
        QVERIFY(testenv::write_file(quick_table_path(), default_quick_table_file()));
        QVERIFY(testenv::write_file(user_word_path(), "[UserWord]\nab=你好\n"));
        TextEditWin win;
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        QTest::keyClicks(editor(win), "unsaved");
        ModalScript clicker(QStringList{"否(&N)"});
        // Opening another file while the quick table has unsaved typing asks nothing and drops the
        // typing: the user word file is shown, the quick table is unchanged on disk, and the
        // window is unmodified.
        win.slot_open_textEdit_win(EDIT_USER_WORD);
        QCOMPARE(clicker.texts, QStringList());
        QCOMPARE(editor(win)->toPlainText(), QStringLiteral("[UserWord]\nab=你好\n"));
        QCOMPARE(testenv::read_file(quick_table_path()), default_quick_table_file());
        QVERIFY(!win.isWindowModified());
        win.close();
        // Closing asks nothing either, since the discarded edit left no modification behind.
        QCOMPARE(clicker.texts, QStringList());
    }

    // Positions in "cat concat Cat cat": cat at 0, the cat inside concat at 7, Cat at 11, cat at
    // 15, length 18. From 1 a plain search finds 7; whole words skip 7 for 11; case-sensitive
    // whole words also skip 11 for 15. Backwards from 15 finds 11, or 0 when Cat and concat are
    // both excluded. From 18 nothing is found, because the search does not wrap.
    void find_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("foundAt"); // start of the selection, -1 none
        const QString text = "cat concat Cat cat";
        Q_UNUSED(text)
        QTest::newRow("next") << "cat" << 0 << false << false << false << 0;
        QTest::newRow("next after first") << "cat" << 1 << false << false << false << 7;
        QTest::newRow("whole words") << "cat" << 1 << false << false << true << 11;
        QTest::newRow("case-sensitive whole") << "cat" << 1 << false << true << true << 15;
        QTest::newRow("backwards") << "cat" << 15 << true << false << false << 11;
        QTest::newRow("backwards whole case") << "cat" << 15 << true << true << true << 0;
        QTest::newRow("nothing, no wrap") << "cat" << 18 << false << false << false << -1;
    }
    void find()
    {
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(bool, prev);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWord);
        QFETCH(int, foundAt);
        // The file holds only the search text, so editor positions equal the offsets in the data
        // rows.
        QVERIFY(testenv::write_file(quick_table_path(), "cat concat Cat cat"));
        TextEditWin win;
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        QTextCursor c = editor(win)->textCursor();
        // setPosition without an anchor mode sets the search start at from, with no selection.
        c.setPosition(from);
        editor(win)->setTextCursor(c);

        // Through the dialog, as the user does it.
        action(&win, "查找(&F)")->trigger();
        auto *dialog = win.findChild<TextFindDialog *>();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("查找"));
        dialog->findChild<QLineEdit *>("lineEdit")->setText(needle);
        dialog->findChild<QCheckBox *>("ckbCaseSensitive")->setChecked(caseSensitive);
        dialog->findChild<QCheckBox *>("ckbWholeWordMatch")->setChecked(wholeWord);
        // Clicking the dialog's next or previous button runs the search with the options set
        // above.
        dialog->findChild<QPushButton *>(prev ? "btnPrev" : "btnNext")->click();
        maybe_screenshot(&win, "text-editor");
        maybe_screenshot(dialog, "text-find-dialog");

        const QTextCursor after = editor(win)->textCursor();
        // With no match the cursor has no selection and stays at from.
        if (foundAt < 0) {
            QVERIFY(!after.hasSelection());
            QCOMPARE(after.position(), from);
        } else {
            QCOMPARE(after.selectionStart(), foundAt);
            // Lower-casing the selection lets the match at 11, "Cat", compare equal to the needle.
            QCOMPARE(after.selectedText().toLower(), needle);
        }
        win.close();
        // Closing the editor hides the find dialog as well.
        QVERIFY(!dialog->isVisible());
    }

    void find_starts_with_the_selection()
    {
        // In "s=……\nd=、\n" each … is one UTF-16 unit, so positions 2 to 4 select exactly the two
        // of them.
        QVERIFY(testenv::write_file(quick_table_path(), "s=……\nd=、\n"));
        TextEditWin win;
        win.slot_open_textEdit_win(EDIT_QUICK_TABLE);
        QTextCursor c = editor(win)->textCursor();
        c.setPosition(2);
        c.setPosition(4, QTextCursor::KeepAnchor);
        editor(win)->setTextCursor(c);
        action(&win, "查找(&F)")->trigger();
        auto *dialog = win.findChild<TextFindDialog *>();
        // Opening the dialog fills its search field with the editor's current selection.
        QCOMPARE(dialog->findChild<QLineEdit *>("lineEdit")->text(), QStringLiteral("……"));
        win.close();
    }
};

QTEST_MAIN(TestTextEditor)
#include "tst_texteditor.moc"
