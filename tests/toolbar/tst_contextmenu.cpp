// The right-click menu: its lexicon list from the file system, switching
// lexicons, the restore question, the quick-command box, placement at the
// pointer and closing on outside keys and clicks.
#include "toolbar/contextmenu.h"

#include "common/datadir.h"
#include "common/placement.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "status/statustexts.h"
#include "testenv.h"
#include "toolbarfixture.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace toolbar_fixture;

namespace {

// Creates data/mb/<name> with either or both of the two lexicon files; only the presence of the
// files matters, not their contents. The tests expect only directories that hold both files to be
// listed.
void make_lexicon(const QString &name, bool core, bool attach)
{
    const QString dir = testenv::data_dir() + QStringLiteral("/data/mb/") + name;
    QDir().mkpath(dir);
    if (core)
        testenv::write_file(dir + QStringLiteral("/corelex.mb"), "x");
    if (attach)
        testenv::write_file(dir + QStringLiteral("/attach.mb"), "x");
}

// Every action's text in menu order, including the fixed information entry at the end.
QStringList texts_of(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->text();
    return out;
}

} // namespace

// init() wipes the data directory before each test, and each test builds its own ContextMenu, so
// the lexicon list is always read from the files that the test itself made.
class TestContextMenu : public QObject
{
    Q_OBJECT

    QMenu *lexicon_menu(ContextMenu &m)
    {
        // Finds the lexicon sub-menu by its object name; the result is null if there is no such
        // child, which is why callers check it.
        return m.findChild<QMenu *>(QStringLiteral("menuLexiconSwitch"));
    }

private slots:
    // Settings are loaded once for the whole run; later tests write through Settings and read
    // config_ini_path() back.
    void initTestCase() { Settings::load_all_setting_data_from_file(); }
    // Clears every lexicon left by an earlier test; no_lexicon_directory depends on the mb
    // directory being absent.
    void init() { QDir(testenv::data_dir() + QStringLiteral("/data")).removeRecursively(); }

    // Of the four directories and one plain file made here, only "Alpha" and "beta" hold both
    // files. They are listed in sorted order ahead of the disabled information entry, and "beta"
    // is marked because it is saved as the current lexicon.
    void lexicon_list_follows_the_file_system()
    {
        make_lexicon(QStringLiteral("beta"), true, true);
        make_lexicon(QStringLiteral("Alpha"), true, true);
        make_lexicon(QStringLiteral("core-only"), true, false);
        make_lexicon(QStringLiteral("attach-only"), false, true);
        testenv::write_file(testenv::data_dir() + QStringLiteral("/data/mb/plain.txt"), "x");
        Settings::save_cur_used_lexicon_to_file(QStringLiteral("beta"));

        ContextMenu menu;
        QMenu *lex = lexicon_menu(menu);
        QVERIFY(lex);
        QCOMPARE(texts_of(lex), (QStringList{"Alpha", "beta", "现用词库信息"}));
        QCOMPARE(Settings::get_exist_lexicon(), (QStringList{"Alpha", "beta"}));
        QCOMPARE(checked_texts(lex), QStringList{"beta"});
        QVERIFY(!lex->actions().last()->isEnabled());

        // Installed by another tool while the panel runs: seen on next opening.
        make_lexicon(QStringLiteral("gamma"), true, true);
        // Removing Alpha and adding gamma without rebuilding the menu checks that the list is read
        // again, not cached.
        QDir(testenv::data_dir() + QStringLiteral("/data/mb/Alpha")).removeRecursively();
        // Emitting aboutToShow stands in for the user opening the sub-menu, which is when the list
        // is refreshed.
        emit lex->aboutToShow();
        QCOMPARE(texts_of(lex), (QStringList{"beta", "gamma", "现用词库信息"}));
        QCOMPARE(Settings::get_exist_lexicon(), (QStringList{"beta", "gamma"}));
    }

    void no_lexicon_directory()
    {
        ContextMenu menu;
        QCOMPARE(texts_of(lexicon_menu(menu)), QStringList{"现用词库信息"});
        QCOMPARE(Settings::get_exist_lexicon(), QStringList{});
    }

    void switching_lexicon()
    {
        make_lexicon(QStringLiteral("default"), true, true);
        make_lexicon(QStringLiteral("mine"), true, true);
        Settings::save_cur_used_lexicon_to_file(QStringLiteral("default"));
        Settings::save_ime_table_changed_flg_to_file(0);
        // Snapshot of the config file, so the check below can prove that choosing the current
        // lexicon writes nothing.
        const QByteArray before = testenv::read_file(config_ini_path());

        ContextMenu menu;
        QSignalSpy changed(&menu, &ContextMenu::signal_ime_table_changed);
        QMenu *lex = lexicon_menu(menu);
        // The menu is shown first so that closing it on a choice can be checked.
        menu.slot_show_context_menu();

        // The current one: the menu closes, nothing is written or requested.
        lex->actions().at(0)->trigger();
        QVERIFY(!menu.isVisible());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(testenv::read_file(config_ini_path()), before);

        // Index 1 is "mine", which sorts after "default".
        lex->actions().at(1)->trigger();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Settings::get_cur_used_lexicon(), QStringLiteral("mine"));
        QCOMPARE(checked_texts(lex), QStringList{"mine"});
        const QByteArray after = testenv::read_file(config_ini_path());
        // The flag was saved as 0 above, so "imeTableChanged=1" in the file proves the switch
        // wrote it; VERIFY2 prints the whole file on failure.
        QVERIFY2(after.contains("imeTableChanged=1"), after.constData());
    }

    // Each row names a context-menu action by object name, the SIGNAL() signature that a
    // QSignalSpy can take as a string, and the arguments expected. An int argument stands for a
    // TextEditMode value.
    void entries_emit_their_requests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("args");
        const QByteArray textEdit = SIGNAL(signal_open_textEdit_win(TextEditMode));
        QTest::newRow("graphic settings")
            << "action11" << QByteArray(SIGNAL(signal_open_setting_win())) << QVariantList{};
        QTest::newRow("expert settings")
            << "action12" << textEdit << QVariantList{int(EDIT_SETTING)};
        QTest::newRow("user words") << "action21" << textEdit << QVariantList{int(EDIT_USER_WORD)};
        QTest::newRow("quick table")
            << "action22" << textEdit << QVariantList{int(EDIT_QUICK_TABLE)};
        QTest::newRow("lexicon tool")
            << "action211" << QByteArray(SIGNAL(signal_open_lexicon_tool())) << QVariantList{};
        QTest::newRow("backup") << "action212"
                                << QByteArray(SIGNAL(signal_backup_lexicon_and_settings()))
                                << QVariantList{};
        QTest::newRow("restore") << "action213"
                                 << QByteArray(SIGNAL(signal_restore_lexicon_and_settings()))
                                 << QVariantList{};
        QTest::newRow("make a word")
            << "action3" << QByteArray(SIGNAL(signal_open_user_word_dialog(QString, QString)))
            << QVariantList{QString(), QString()};
        QTest::newRow("version") << "action33" << QByteArray(SIGNAL(signal_show_version_info()))
                                 << QVariantList{};
    }
    void entries_emit_their_requests()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, args);
        // QSignalSpy can record arguments only of registered types, and TextEditMode reaches it
        // only by name.
        qRegisterMetaType<TextEditMode>("TextEditMode");
        ContextMenu menu;
        QSignalSpy spy(&menu, signal.constData());
        menu.slot_show_context_menu();
        auto *act = menu.findChild<QAction *>(action);
        QVERIFY(act);
        act->trigger();
        QVERIFY(!menu.isVisible());
        QCOMPARE(spy.count(), 1);
        const QVariantList got = spy.at(0);
        QCOMPARE(got.size(), args.size());
        // Int columns are compared as the recorded TextEditMode; all others as strings, e.g. the
        // two empty strings sent by "make a word".
        for (int i = 0; i < args.size(); ++i) {
            if (args.at(i).type() == QVariant::Int)
                QCOMPARE(int(got.at(i).value<TextEditMode>()), args.at(i).toInt());
            else
                QCOMPARE(got.at(i).toString(), args.at(i).toString());
        }
    }

    void restore_question_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("restored");
        // Answers are the exact button texts, mnemonic markers included, because the button is
        // picked by its text.
        QTest::newRow("no keeps everything") << "否(&N)" << false;
        QTest::newRow("yes restores") << "是(&Y)" << true;
    }
    void restore_question()
    {
        QFETCH(QString, answer);
        QFETCH(bool, restored);
        // 37 is saved to the file first, so the "no" row can compare the whole config byte for
        // byte, and the "yes" row can see that the value changed.
        Settings::set_toolbar_transparency(37);
        Settings::save_all_setting_data_to_file();
        const QByteArray before = testenv::read_file(config_ini_path());

        ContextMenu menu;
        QSignalSpy spy(&menu, &ContextMenu::signal_restore_all_settings);
        QString text;
        bool frameless = false;
        // The callback reads the box's text and window flags while the box is open; the checks on
        // what it recorded run after the triggering call has returned.
        ModalScript script({ModalScript::click(answer, [&](QMessageBox *box) {
            text = box->text();
            frameless = box->windowFlags().testFlag(Qt::FramelessWindowHint);
        })});
        // Triggering action15 opens the modal question, and the call returns only after it is
        // answered.
        menu.findChild<QAction *>(QStringLiteral("action15"))->trigger();
        QVERIFY(script.done());

        QCOMPARE(text, QStringLiteral("确定将青禾恢复到默认状态吗？"));
        QVERIFY(frameless);
        QCOMPARE(spy.count(), restored ? 1 : 0);
        if (restored) {
            // Only a change away from 37 is checked, not any particular default value.
            QVERIFY(Settings::get_toolbar_transparency() != 37);
        } else {
            QCOMPARE(Settings::get_toolbar_transparency(), 37);
            QCOMPARE(testenv::read_file(config_ini_path()), before);
        }
    }

    void quick_command_box()
    {
        ContextMenu menu;
        QString text;
        QStringList buttons;
        // The quick-command box is expected to offer this single OK button and nothing else.
        ModalScript script({ModalScript::click(QStringLiteral("确定(&OK)"), [&](QMessageBox *box) {
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
        })});
        menu.findChild<QAction *>(QStringLiteral("action32"))->trigger();
        QVERIFY(script.done());

        QCOMPARE(buttons, QStringList{"确定(&OK)"});
        // Compared with the shared text function, so the test does not hold its own copy of the
        // wording.
        QCOMPARE(text, quick_command_text());
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("expected");
        // Menu 100x200 on a 1280x1024 desktop.
        QTest::newRow("room everywhere") << QPoint(300, 300) << QPoint(300, 300);
        QTest::newRow("10 px from the right edge") << QPoint(1270, 300) << QPoint(1170, 300);
        QTest::newRow("ends exactly at the right edge") << QPoint(1180, 300) << QPoint(1180, 300);
        QTest::newRow("near the bottom") << QPoint(300, 900) << QPoint(300, 700);
        QTest::newRow("bottom-right corner") << QPoint(1275, 1020) << QPoint(1175, 820);
    }
    void placement()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, expected);
        // popup_pos is a pure function of pointer, size and desktop, so these cases need no
        // window.
        QCOMPARE(popup_pos(pointer, QSize(100, 200), QRect(0, 0, 1280, 1024)), expected);
    }

    void opens_left_of_a_pointer_near_the_right_edge()
    {
        ContextMenu menu;
        // The width of the virtual desktop is taken as its right edge, which matches the placement
        // rows above only when the desktop starts at x = 0.
        const int right = QGuiApplication::primaryScreen()->virtualGeometry().width();
        QVERIFY(put_pointer(QPoint(right - 10, 300)));
        menu.slot_show_context_menu();
        QVERIFY(menu.isVisible());
        // The real pointer sits 10 px from the edge, so the menu opens to its left: its right side
        // ends at the pointer.
        QCOMPARE(menu.x(), right - 10 - menu.width());
        QCOMPARE(menu.y(), 300);
    }

    // Clicks 4 px outside the border keep the menu and clicks 6 px outside close it.
    void outside_clicks_and_keys_close()
    {
        ContextMenu menu;
        QVERIFY(put_pointer(QPoint(400, 300)));
        menu.slot_show_context_menu();
        QVERIFY(menu.isVisible());
        const QRect g = menu.geometry();
        const int midY = g.center().y();

        // slot_button_pressed gets only the button number, so the position it judges is that of
        // the real pointer moved just before.
        QVERIFY(put_pointer(QPoint(g.right() + 4, midY)));
        menu.slot_button_pressed(1);
        QVERIFY2(menu.isVisible(), "4 px outside the border keeps the menu");

        // Diagonally beyond the top-left corner, 4 px on each axis, still counts as close enough.
        QVERIFY(put_pointer(QPoint(g.left() - 4, g.top() - 4)));
        menu.slot_button_pressed(3);
        QVERIFY(menu.isVisible());

        // A click inside an open sub-menu far away from the menu keeps it.
        QMenu *sub = menu.findChild<QMenu *>(QStringLiteral("menuInstruction"));
        // The sub-menu is put far from the main menu; waiting until it is exposed makes its
        // geometry final before the pointer is moved onto it.
        sub->popup(QPoint(900, 700));
        QVERIFY(QTest::qWaitForWindowExposed(sub));
        QVERIFY(put_pointer(sub->geometry().center()));
        menu.slot_button_pressed(1);
        QVERIFY(menu.isVisible());

        QVERIFY(put_pointer(QPoint(g.right() + 6, midY)));
        menu.slot_button_pressed(1);
        QVERIFY2(!menu.isVisible(), "6 px outside the border closes the menu");
        // Closing the menu also closes any open sub-menu.
        QVERIFY(!sub->isVisible());

        // A hidden menu ignores clicks; any key closes a shown one.
        menu.slot_button_pressed(1);
        QVERIFY(!menu.isVisible());
        QVERIFY(put_pointer(QPoint(400, 300)));
        menu.slot_show_context_menu();
        sub->popup(QPoint(900, 700));
        // The key code passed is arbitrary here: any key closes a shown menu, together with its
        // sub-menu.
        menu.slot_key_pressed(38);
        QVERIFY(!menu.isVisible());
        QVERIFY(!sub->isVisible());
    }
};

// QTEST_MAIN supplies the QApplication and the main function; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
