// The lexicon toolbox on a real X server, with the real conversion library
// and real files: exports and builds through the progress box, the replace
// question, batch add and delete, the user word export, and the programs it
// starts (stand-ins on PATH that record their arguments).
#include "common/datadir.h"
#include "common/globals.h"
#include "convert/tarnelconversiontool.h"
#include "lexicon/lexicontoolwin.h"
#include "lexicon/tablefile.h"
#include "lexicon/userwordfile.h"
#include "lexiconfiles.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "shots.h"
#include "testenv.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <sys/stat.h>

namespace {

using lexiconfiles::flag_value;
using lexiconfiles::table_as_text;

QString home()
{
    return testenv::home();
}
QString lexicon_dir()
{
    return testenv::data_dir() + "/data/mb/default";
}
QString user_word_path()
{
    return testenv::data_dir() + "/data/user_word.txt";
}
QString launched_path()
{
    return home() + "/launched.txt";
}

// Creates the table's directory first, then converts the text; txt2mb reports success as nonzero,
// and the count it fills in is not used.
bool make_table(const QString &txt, const QString &mb)
{
    QDir().mkpath(QFileInfo(mb).absolutePath());
    int count = 0;
    return txt2mb(txt.toUtf8().constData(), mb.toUtf8().constData(), &count) != 0;
}

} // namespace

// Drives the toolbox's buttons against real tables built in initTestCase; init resets the record
// file, both change flags and the desktop type before each test.
class TestLexiconTool : public QObject
{
    Q_OBJECT

    // Runs a button that drives modal dialogs, answering them with steps.
    QStringList run(QPushButton *button, const QList<ModalScript::Step> &steps)
    {
        // The script is set up before the click so it is ready for the modals the button opens;
        // QVERIFY2 returns from the function it is in, so it sits in a void lambda, and run still
        // returns the recorded texts after a failure.
        ModalScript script(steps);
        button->click();
        [&] { QVERIFY2(script.done(), "a planned dialog never came"); }();
        return script.texts;
    }

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        // The entry counts expected later (136076 and 71502) are those of these two full source
        // files.
        QVERIFY(
            make_table(testenv::source_dir() + "/data/wubi86.txt", lexicon_dir() + "/corelex.mb"));
        QVERIFY(
            make_table(testenv::source_dir() + "/data/pinyin.txt", lexicon_dir() + "/attach.mb"));
        // Stand-ins for the desktop programs: they record how they were run.
        const QString bin = home() + "/fakebin";
        for (const char *program : {"nautilus", "caja", "peony", "pcmanfm", "gedit"}) {
            const QString path = bin + "/" + program;
            QVERIFY(testenv::write_file(path,
                                        "#!/bin/sh\n"
                                        "{ echo \"$(basename \"$0\")\"; for a in \"$@\"; "
                                        "do echo \"$a\"; done; } > \"$HOME/launched.tmp\"\n"
                                        "mv \"$HOME/launched.tmp\" \"$HOME/launched.txt\"\n"));
            // Owner read, write and execute; without execute the shell could not run the scripts
            // found on PATH.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::WriteOwner));
        }
        qputenv("PATH", (bin + ":").toUtf8() + qgetenv("PATH"));
    }

    void init()
    {
        // The record of a program started by an earlier test is removed, so waiting for it only
        // ever sees this test's launch.
        QFile::remove(launched_path());
        Settings::save_ime_table_changed_flg_to_file(0);
        Settings::save_userWord_change_flg_to_file(0);
        g_desktopType = 0;
    }

    void export_table_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("entries");
        // The expected entry count is the number the result box reports after the export.
        QTest::newRow("wubi") << "btnDumpSysLexicon"
                              << "wubi86.txt" << 136076;
        QTest::newRow("pinyin") << "btnDumpPinyinLexicon"
                                << "pinyin.txt" << 71502;
    }
    void export_table()
    {
        QFETCH(QString, button);
        QFETCH(QString, source);
        QFETCH(int, entries);
        LexiconToolWin win;
        win.open_win();
        // The directory name holds a space, a semicolon and $(x), so the export must write to the
        // path exactly as given and nothing may split or expand it.
        const QString target = home() + "/export dir; $(x)/" + source;
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        // Read from the result box while it is still shown: the Cancel button must be disabled
        // once the conversion has finished.
        bool cancelDisabled = false;
        const QStringList texts = run(win.findChild<QPushButton *>(button),
                                      {ModalScript::choose_file(target),
                                       ModalScript::click("确定(&O)", [&](QMessageBox *box) {
                                           maybe_screenshot(box, "lexicon-export-done");
                                           cancelDisabled =
                                               !box->button(QMessageBox::Cancel)->isEnabled();
                                       })});
        QCOMPARE(texts, QStringList{QStringLiteral("词库导出完成！数目：%1").arg(entries)});
        QVERIFY(cancelDisabled);
        // An export of a table built from a source file must give back that file byte for byte.
        QVERIFY(testenv::read_file(target) ==
                testenv::read_file(testenv::source_dir() + "/data/" + source));
        // The conversion thread has ended by the time the box is gone.
        QVERIFY(!win.findChild<QThread *>()->isRunning());
    }

    // A hand-edited lexicon name that leads out of data/mb/ is not followed:
    // the toolbox exports the default lexicon's table.
    void configured_lexicon_leading_out_uses_default()
    {
        // The config file is saved and put back by the scope guard, which also reloads the
        // settings, so later tests see the original lexicon choice.
        const QByteArray config = testenv::read_file(config_ini_path());
        const auto restoreConfig = qScopeGuard([config] {
            testenv::write_file(config_ini_path(), config);
            Settings::load_all_setting_data_from_file();
        });
        // Where data/mb/../../evil leads.
        const QString evilText = home() + "/evil.txt";
        QVERIFY(testenv::write_file(evilText, "e 恶\n"));
        // A real table is built where data/mb/../../evil leads, so following the configured name
        // would export its single entry.
        QVERIFY(make_table(evilText, testenv::data_dir() + "/evil/corelex.mb"));
        QVERIFY(testenv::write_file(config_ini_path(), "[Misc]\ncurUsedLexicon=../../evil\n"));
        // Loading the settings must warn about the name, and table_in_use_path then falls back to
        // the default lexicon.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("\"../../evil\" is invalid as Misc/curUsedLexicon"));
        Settings::load_all_setting_data_from_file();
        QCOMPARE(table_in_use_path("corelex.mb"), lexicon_dir() + "/corelex.mb");

        LexiconToolWin win;
        const QString target = home() + "/exported.txt";
        const QStringList texts =
            run(win.findChild<QPushButton *>("btnDumpSysLexicon"),
                {ModalScript::choose_file(target), ModalScript::click("确定(&O)")});
        // 136076 is the default wubi table's count; the evil table has one entry.
        QCOMPARE(texts, QStringList{"词库导出完成！数目：136076"});
        QVERIFY(testenv::read_file(target) ==
                testenv::read_file(testenv::source_dir() + "/data/wubi86.txt"));
    }

    void export_of_a_broken_table_fails()
    {
        // The table in use is cut to half its size; the good bytes are written back right after
        // the run, before any compare that could end the test early.
        const QString inUse = lexicon_dir() + "/attach.mb";
        const QByteArray good = testenv::read_file(inUse);
        QVERIFY(testenv::write_file(inUse, good.left(good.size() / 2)));
        LexiconToolWin win;
        const QStringList texts =
            run(win.findChild<QPushButton *>("btnDumpPinyinLexicon"),
                {ModalScript::choose_file(home() + "/attach.txt"), ModalScript::click("确定(&O)")});
        QVERIFY(testenv::write_file(inUse, good));
        QCOMPARE(texts, QStringList{"文件打开失败或格式错误！"});
        // The failed export leaves no output file behind.
        QVERIFY(!QFile::exists(home() + "/attach.txt"));
    }

    void build_from_malformed_text_changes_nothing()
    {
        const QString bad = home() + "/bad.txt";
        // The second line's code is uppercase, which makes the whole text malformed: the table in
        // use stays byte-equal, the flag stays 0 and no change signal is sent.
        QVERIFY(testenv::write_file(bad, "a 工\nAB 式\n"));
        const QByteArray before = testenv::read_file(lexicon_dir() + "/corelex.mb");
        LexiconToolWin win;
        QSignalSpy replaced(&win, &LexiconToolWin::signal_ime_table_changed);
        const QStringList texts =
            run(win.findChild<QPushButton *>("btnMakeSysLexicon"),
                {ModalScript::choose_file(bad), ModalScript::click("确定(&O)")});
        QCOMPARE(texts, QStringList{"文件打开失败或格式错误！"});
        QVERIFY(testenv::read_file(lexicon_dir() + "/corelex.mb") == before);
        QCOMPARE(flag_value("imeTableChanged"), QStringLiteral("0"));
        QCOMPARE(replaced.count(), 0);
    }

    void build_then_replace_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::newRow("wubi") << "btnMakeSysLexicon"
                              << "corelex.mb";
        QTest::newRow("pinyin") << "btnMakePinyinLexicon"
                                << "attach.mb";
    }
    void build_then_replace()
    {
        QFETCH(QString, button);
        QFETCH(QString, table);
        const QString inUse = lexicon_dir() + "/" + table;
        const QByteArray original = testenv::read_file(inUse);
        const QString text = home() + "/mine.txt";
        // The lines are out of order and one code has two words; the table in use afterwards dumps
        // as "a 工 其\nb 子\n", sorted.
        QVERIFY(testenv::write_file(text, "b 子\na 工 其\n"));
        LexiconToolWin win;
        QSignalSpy replaced(&win, &LexiconToolWin::signal_ime_table_changed);
        const QStringList texts =
            run(win.findChild<QPushButton *>(button),
                {ModalScript::choose_file(text), ModalScript::click("是(&Y)")});
        QCOMPARE(texts, QStringList{"词库生成成功，是否替换当前使用词库？"});
        QCOMPARE(table_as_text(inUse), QByteArray("a 工 其\nb 子\n"));
        QCOMPARE(flag_value("imeTableChanged"), QStringLiteral("1"));
        QCOMPARE(replaced.count(), 1);
        // A built table is also left in the home directory under its table name, besides replacing
        // the one in use.
        QVERIFY(QFile::exists(home() + "/" + table));
        // The original table is put back so later rows and tests start from the full one.
        QVERIFY(testenv::write_file(inUse, original));
    }

    void build_then_keep_shows_the_build_data()
    {
        // Desktop types 0 to 3 pick the file manager; type 0 starts nautilus with -s and the built
        // file, the others get the home directory.
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("launched");
        QTest::newRow("ubuntu") << 0 << "nautilus\n-s\n%1/corelex.mb\n";
        QTest::newRow("mate") << 1 << "caja\n%1\n";
        QTest::newRow("ukui") << 2 << "peony\n%1\n";
        QTest::newRow("deepin") << 3 << "pcmanfm\n%1\n";
    }
    void build_then_keep_shows_the_build()
    {
        QFETCH(int, desktop);
        QFETCH(QString, launched);
        g_desktopType = desktop;
        const QByteArray before = testenv::read_file(lexicon_dir() + "/corelex.mb");
        const QString text = home() + "/mine.txt";
        QVERIFY(testenv::write_file(text, "a 工\n"));
        // The earlier build is removed, so the table read below is this run's.
        QFile::remove(home() + "/corelex.mb");
        LexiconToolWin win;
        QSignalSpy replaced(&win, &LexiconToolWin::signal_ime_table_changed);
        run(win.findChild<QPushButton *>("btnMakeSysLexicon"),
            {ModalScript::choose_file(text), ModalScript::click("否(&N)")});
        QVERIFY(testenv::read_file(lexicon_dir() + "/corelex.mb") == before);
        QCOMPARE(table_as_text(home() + "/corelex.mb"), QByteArray("a 工\n"));
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(flag_value("imeTableChanged"), QStringLiteral("0"));
        // The file manager is started apart from the test, so its record is awaited for up to
        // 10000 before it is compared.
        QVERIFY(testenv::wait_until([] { return QFile::exists(launched_path()); }, 10000));
        QCOMPARE(QString::fromUtf8(testenv::read_file(launched_path())), launched.arg(home()));
    }

    void cancel_waits_for_the_conversion()
    {
        // Cancel while the export may still run (or, on a fast machine, OK
        // after it): either way the thread has ended when the box is gone,
        // the export is whole, and a result arriving late changes nothing.
        LexiconToolWin win;
        const QString target = home() + "/cancelled.txt";
        // Cancel is pressed while it is enabled, otherwise OK; when neither is usable the step
        // returns false and the box is left alone.
        ModalScript::Step cancelOrOk = [](QWidget *modal, ModalScript &script) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            QAbstractButton *cancel = box->button(QMessageBox::Cancel);
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            QAbstractButton *b = cancel && cancel->isEnabled() ? cancel : ok;
            if (!b || !b->isEnabled())
                return false;
            script.texts << box->text();
            b->click();
            return true;
        };
        run(win.findChild<QPushButton *>("btnDumpSysLexicon"),
            {ModalScript::choose_file(target), cancelOrOk});
        // Whichever button was pressed, the thread has ended once run returns.
        QVERIFY(!win.findChild<QThread *>()->isRunning());
        // Delivers any result still queued from the export, to show that it changes neither the
        // exported file nor the next message.
        QCoreApplication::processEvents(); // a late result, if any
        QVERIFY(testenv::read_file(target) ==
                testenv::read_file(testenv::source_dir() + "/data/wubi86.txt"));
        // The next conversion gets its own result.
        const QStringList texts =
            run(win.findChild<QPushButton *>("btnDumpPinyinLexicon"),
                {ModalScript::choose_file(home() + "/after.txt"), ModalScript::click("确定(&O)")});
        QCOMPARE(texts, QStringList{"词库导出完成！数目：71502"});
    }

    void dragging_moves_the_window()
    {
        LexiconToolWin win;
        win.open_win();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        // The move is awaited, since the window system may apply it later.
        win.move(100, 100);
        QTRY_COMPARE(win.pos(), QPoint(100, 100));
        auto *caption = win.findChild<QLabel *>("label");
        // The press is at (5, 5) in the caption; its global point is the start of the drag.
        const QPoint start = caption->mapToGlobal(QPoint(5, 5));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), start, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caption, &press);
        // The move goes to the window with its global point shifted by (-20, 10), so the window
        // moves the same amount: 100 − 20 = 80 and 100 + 10 = 110.
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), start + QPoint(-20, 10), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&win, &move);
        QCOMPARE(win.pos(), QPoint(80, 110));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(25, 15), start + QPoint(-20, 10),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&win, &release);
        // After the release, a move with no button held must not drag the window any further.
        QMouseEvent later(QEvent::MouseMove, QPointF(50, 50), start + QPoint(40, 40), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&win, &later);
        QCOMPARE(win.pos(), QPoint(80, 110));
    }

    void cancelled_choice_does_nothing()
    {
        LexiconToolWin win;
        QSignalSpy replaced(&win, &LexiconToolWin::signal_ime_table_changed);
        // An empty chosen path stands for a cancelled file choice: no conversion starts and no
        // table is replaced.
        run(win.findChild<QPushButton *>("btnMakeSysLexicon"), {ModalScript::choose_file("")});
        run(win.findChild<QPushButton *>("btnDumpSysLexicon"), {ModalScript::choose_file("")});
        QVERIFY(!win.findChild<QThread *>()->isRunning());
        QCOMPARE(replaced.count(), 0);
    }

    void batch_words_data()
    {
        QTest::addColumn<int>("add");
        QTest::addColumn<QByteArray>("batch");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("refused"); // the result box's second line
        // The comment line is skipped, spaces around a line are trimmed, one code with two words
        // gives two entries, and "code=word" is accepted too; 3 are added and the rewritten file
        // is sorted.
        QTest::newRow("add: comment, spaces, equals sign")
            << 1 << QByteArray("# my words\n  ab 你好 你们  \ncd=再见\n")
            << QByteArray("[UserWord]\nzz=末\n") << 3
            << QByteArray("[UserWord]\nab=你们\nab=你好\ncd=再见\nzz=末\n") << QString();
        QTest::newRow("add: lines with control characters refused whole")
            << 1 << QByteArray("ab 你\x01好 你们\ncd 再见\nef=甲\t乙\ngh 好\u2028坏\n")
            << QByteArray("[UserWord]\n") << 1 << QByteArray("[UserWord]\ncd=再见\n")
            << "第1、3、4行含有换行或控制字符，未处理";
        // The DEL character refuses the only line, so the existing entry stays and the count is 0.
        QTest::newRow("delete: a refused line deletes nothing")
            << 0 << QByteArray("ab 你好\x7f\n") << QByteArray("[UserWord]\nab=你好\n") << 0
            << QByteArray("[UserWord]\nab=你好\n") << "第1行含有换行或控制字符，未处理";
        // A code with an uppercase letter or a digit, a missing code or word, two '=' signs and a
        // blank line are all skipped without a message; "x  戊\r\n" is kept as x=戊, without the CR
        // or the double space.
        QTest::newRow("add: bad codes and shapes ignored")
            << 1 << QByteArray("Ab 甲\na1 乙\n丙\nab=c=d\n=丁\nab\nab=\n   \nx  戊\r\n")
            << QByteArray("[UserWord]\n") << 1 << QByteArray("[UserWord]\nx=戊\n") << QString();
        // An entry already in the file counts as added, but the file keeps one copy.
        QTest::newRow("add: existing entry counted, one copy")
            << 1 << QByteArray("ab 你好\n") << QByteArray("[UserWord]\nab=你好\n") << 1
            << QByteArray("[UserWord]\nab=你好\n") << QString();
        // The existing file has no [UserWord] header; its first line a=甲 is kept and the header is
        // written above it.
        QTest::newRow("add: first line that is an entry is kept")
            << 1 << QByteArray("b 乙\n") << QByteArray("a=甲\n") << 1
            << QByteArray("[UserWord]\na=甲\nb=乙\n") << QString();
        // "ab 你好 不在" deletes ab=你好 but not the missing 不在, and zz=末 is deleted too, giving 2; only
        // the first of the two ab=你好 lines goes.
        QTest::newRow("delete: first of two, missing ones not counted")
            << 0 << QByteArray("ab 你好 不在\nzz=末\n")
            << QByteArray("[UserWord]\nab=你好\nzz=末\nab=你好\n") << 2
            << QByteArray("[UserWord]\nab=你好\n") << QString();
        // Nothing matched, so the file is left as it was: the blank line survives and no signal is
        // sent.
        QTest::newRow("delete: nothing found, file not rewritten")
            << 0 << QByteArray("ab 不在\n") << QByteArray("[UserWord]\n\nzz=末\n") << 0
            << QByteArray("[UserWord]\n\nzz=末\n") << QString();
    }
    void batch_words()
    {
        QFETCH(int, add);
        QFETCH(QByteArray, batch);
        QFETCH(QByteArray, before);
        QFETCH(int, count);
        QFETCH(QByteArray, after);
        QFETCH(QString, refused);
        QVERIFY(testenv::write_file(user_word_path(), before));
        const QString batchPath = home() + "/batch.txt";
        QVERIFY(testenv::write_file(batchPath, batch));
        LexiconToolWin win;
        QSignalSpy changed(&win, &LexiconToolWin::signal_user_word_file_changed);
        // Answers the result box with its 确认(&OK) button and records the box's text for the
        // compare below.
        ModalScript clicker(QStringList{"确认(&OK)"});
        // Each refused line is logged by its number.
        QRegularExpressionMatchIterator lines = QRegularExpression("\\d+").globalMatch(refused);
        while (lines.hasNext())
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression("batch.txt line " + lines.next().captured() + " is invalid!"));
        // Called directly with a path, skipping the file choice; add 1 adds and 0 deletes.
        win.add_del_user_word_from_file(add, batchPath);
        QString result =
            QStringLiteral("成功%1用户词组数目：%2").arg(add ? "增加" : "删除").arg(count);
        if (!refused.isEmpty())
            result += "\n" + refused;
        QCOMPARE(clicker.texts, QStringList{result});
        QCOMPARE(QString::fromUtf8(testenv::read_file(user_word_path())), QString::fromUtf8(after));
        // Both the change signal and userWordFlg are only set when at least one entry was added or
        // deleted.
        QCOMPARE(changed.count(), count ? 1 : 0);
        QCOMPARE(flag_value("userWordFlg"), QString(count ? "1" : "0"));
    }

    void batch_through_the_button()
    {
        QVERIFY(testenv::write_file(user_word_path(), "[UserWord]\n"));
        const QString batchPath = home() + "/words.txt";
        QVERIFY(testenv::write_file(batchPath, "ab 你好\n"));
        LexiconToolWin win;
        const QStringList texts =
            run(win.findChild<QPushButton *>("btnBatchAdd"),
                {ModalScript::choose_file(batchPath), ModalScript::click("确认(&OK)")});
        QCOMPARE(texts, QStringList{"成功增加用户词组数目：1"});
        QCOMPARE(testenv::read_file(user_word_path()), QByteArray("[UserWord]\nab=你好\n"));
    }

    void batch_files_that_are_ignored_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no file chosen") << "";
        // A file padded with newlines to 2097152 bytes; it is written in every row, since the data
        // function runs before any test body.
        QTest::newRow("2 MiB") << home() + "/big.txt";
        QTest::newRow("unreadable") << home() + "/no such file.txt";
    }
    void batch_files_that_are_ignored()
    {
        QFETCH(QString, path);
        QVERIFY(testenv::write_file(home() + "/big.txt",
                                    QByteArray("ab 你好\n").leftJustified(2097152, '\n')));
        QVERIFY(testenv::write_file(user_word_path(), "[UserWord]\n\nzz=末\n"));
        LexiconToolWin win;
        QSignalSpy changed(&win, &LexiconToolWin::signal_user_word_file_changed);
        // Only the unreadable row logs a warning, naming the file and the failed open.
        if (path.endsWith("no such file.txt"))
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("no such file.txt.* open failed!"));
        // No box may be shown; one that is would be answered and recorded.
        ModalScript clicker(QStringList{"确认(&OK)"});
        win.add_del_user_word_from_file(1, path);
        // No box was shown in any row, and the file and signal are untouched.
        QCOMPARE(clicker.texts, QStringList());
        QCOMPARE(testenv::read_file(user_word_path()), QByteArray("[UserWord]\n\nzz=末\n"));
        QCOMPARE(changed.count(), 0);
    }

    void export_user_words_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("launched");
        // Answering yes starts a program on the exported file: nautilus with -s on type 0, caja on
        // type 1, gedit on type 3; answering no starts nothing.
        QTest::newRow("ubuntu, yes") << 0 << "是(&Y)"
                                     << "nautilus\n-s\n%1/user_word.txt\n";
        QTest::newRow("mate, yes") << 1 << "是(&Y)"
                                   << "caja\n%1/user_word.txt\n";
        QTest::newRow("deepin, yes") << 3 << "是(&Y)"
                                     << "gedit\n%1/user_word.txt\n";
        QTest::newRow("no") << 0 << "否(&N)"
                            << "";
    }
    void export_user_words()
    {
        QFETCH(int, desktop);
        QFETCH(QString, answer);
        QFETCH(QString, launched);
        g_desktopType = desktop;
        QVERIFY(testenv::write_file(user_word_path(), "[UserWord]\nab=你好\n"));
        // Removed so the compare reads this export and not one left by an earlier row.
        QFile::remove(home() + "/user_word.txt");
        LexiconToolWin win;
        const QStringList texts =
            run(win.findChild<QPushButton *>("btnDumpUserLexicon"), {ModalScript::click(answer)});
        QCOMPARE(texts,
                 QStringList{
                     QStringLiteral("用户词库已导出至：%1/user_word.txt，是否查看？").arg(home())});
        QCOMPARE(testenv::read_file(home() + "/user_word.txt"),
                 QByteArray("[UserWord]\nab=你好\n"));
        if (launched.isEmpty()) {
            QVERIFY(!QFile::exists(launched_path()));
        } else {
            QVERIFY(testenv::wait_until([] { return QFile::exists(launched_path()); }, 10000));
            QCOMPARE(QString::fromUtf8(testenv::read_file(launched_path())), launched.arg(home()));
        }
    }

    void help_text()
    {
        LexiconToolWin win;
        const QStringList texts =
            run(win.findChild<QPushButton *>("btnHelp"), {ModalScript::click("确认(&OK)")});
        QCOMPARE(texts.size(), 1);
        const QStringList lines = texts.first().split('\n');
        // 23 lines of help text, then two empty strings, because the text ends in two newlines.
        QCOMPARE(lines.size(), 23 + 2);
        QCOMPARE(lines.first(), QStringLiteral("一、系统词库"));
        QCOMPARE(lines.at(6), QStringLiteral("    a 工 其"));
        // An empty line separates the sections.
        QCOMPARE(lines.at(10), QString());
        QCOMPARE(lines.at(22), QStringLiteral("    格式同“生成词库”。"));
        QCOMPARE(lines.at(23), QString());
        QCOMPARE(lines.at(24), QString());
    }

    void title_bar_close_button_and_closing()
    {
        LexiconToolWin win;
        QCOMPARE(win.windowTitle(), QStringLiteral("青禾词库工具箱"));
        QVERIFY(win.styleSheet().contains("#labelLexiconTool"));
        // The window's position before it is opened; closing it must bring it back here.
        const QPoint home = win.pos();
        // A second shown window for activation to move to later.
        QWidget other;
        other.show();
        win.open_win();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        auto *title = win.findChild<QLabel *>("labelLexiconTool");
        auto *close = win.findChild<QPushButton *>("btnClose");
        QApplication::setActiveWindow(&win);
        // While the toolbox is active its title is white on blue; QTRY_COMPARE because activation
        // arrives later.
        QTRY_COMPARE(title->styleSheet(),
                     QString("color: rgb(255, 255, 255);background-color: rgb(10, 120, 203);"));
        QCOMPARE(close->styleSheet(), QString("border-image: url(:/image/setting/close1.png);"));
        maybe_screenshot(&win, "lexicon-toolbox");
        // Entering the close button shows close2.png, and leaving it brings back close1.png.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(close, &enter);
        QCOMPARE(close->styleSheet(), QString("border-image: url(:/image/setting/close2.png);"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(close, &leave);
        QCOMPARE(close->styleSheet(), QString("border-image: url(:/image/setting/close1.png);"));
        // Once the other window is active, the title turns black on grey and the close button
        // shows close0.png.
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(title->styleSheet(),
                     QString("color: rgb(0, 0, 0);background-color: rgb(200, 200, 200);"));
        QCOMPARE(close->styleSheet(), QString("border-image: url(:/image/setting/close0.png);"));

        // Moved away first, so the position compare below shows that closing put the window back
        // at its start.
        win.move(home + QPoint(40, 30));
        close->click();
        QVERIFY(!win.isVisible());
        QCOMPARE(win.pos(), home);
    }
};

QTEST_MAIN(TestLexiconTool)
#include "tst_lexicontool.moc"
