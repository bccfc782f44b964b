// The user word dialog, the text editor and the lexicon toolbox as the
// running panel reaches them: the engine's host methods over the bus, the
// context menu's and the toolbar's entries, and the reload requests their
// changes send to fcitx.
#include "app/mainprogram.h"
#include "convert/tarnelconversiontool.h"
#include "fcitx/kimagent.h"
#include "fcitxstandin.h"
#include "lexicon/lexicontoolwin.h"
#include "lexicon/texteditwin.h"
#include "lexicon/usrgenworddialog.h"
#include "lexiconfiles.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/contextmenu.h"
#include "toolbar/toolbarwin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

using lexiconfiles::flag_value;

// Returns the first top-level widget of type T, or nullptr if there is none; the tests find the
// windows MainProgram created this way instead of keeping pointers to them.
template <typename T> T *top_level()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
    return nullptr;
}

// The user word file that the engine's host methods rewrite and that the tests read back byte by
// byte.
QString user_word_path()
{
    return testenv::data_dir() + "/data/user_word.txt";
}

// Leaves the user word dialog with "退出" once it runs, reporting its fields.
ModalScript::Step leave_word_dialog(QStringList *fields)
{
    // A modal that is not a UsrGenWordDialog gets false and is left alone; both line edits are
    // read before btnExit is clicked, while the dialog still shows them.
    return [fields](QWidget *modal, ModalScript &) {
        auto *dialog = qobject_cast<UsrGenWordDialog *>(modal);
        if (!dialog)
            return false;
        *fields = QStringList{dialog->findChild<QLineEdit *>("ledtWordText")->text(),
                              dialog->findChild<QLineEdit *>("ledtWordCode")->text()};
        dialog->findChild<QPushButton *>("btnExit")->click();
        return true;
    };
}

} // namespace

// Every test function shares one MainProgram and the windows it creates, so later functions find
// the editor, toolbox, menu and dialog that earlier ones used.
class TestLexiconWiring : public QObject
{
    Q_OBJECT

    MainProgram *m_main = nullptr;

private slots:
    void initTestCase()
    {
        // The constant data is set up before the settings file is loaded, and both happen before
        // MainProgram exists.
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        // Both tables are built from a one-line source ("a 工"), just enough for the lexicon
        // directory to hold a corelex.mb and an attach.mb; count is passed only because txt2mb
        // takes it.
        const QString lexicon = testenv::data_dir() + "/data/mb/default";
        QVERIFY(QDir().mkpath(lexicon));
        const QString src = testenv::scratch_dir() + "/t.txt";
        QVERIFY(testenv::write_file(src, "a 工\n"));
        int count = 0;
        for (const char *table : {"/corelex.mb", "/attach.mb"})
            QVERIFY(
                txt2mb(src.toUtf8().constData(), (lexicon + table).toUtf8().constData(), &count));
        // Created last, after settings and tables exist; it is deleted in cleanupTestCase.
        m_main = new MainProgram(nullptr);
    }
    void cleanupTestCase() { delete m_main; }

    void engine_adds_and_deletes_user_words()
    {
        FcitxStandIn engine(QStringLiteral("engine"));
        QVERIFY(engine.is_connected());
        // The file starts with one entry and the flag is reset to 0, so the checks at the end show
        // that none of the engine's calls set it.
        QVERIFY(testenv::write_file(user_word_path(), "[UserWord]\nzz=末\n"));
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);

        // Flag 1 with word "你好" and code "ab" writes ab=你好 into the file; the expected bytes show
        // it placed before the existing zz=末.
        QCOMPARE(engine.call_host("slot_dbus_generate_usr_word", {1, "你好", "ab"}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(testenv::read_file(user_word_path()), QByteArray("[UserWord]\nab=你好\nzz=末\n"));
        // Other flags only deal with the prompt.
        QCOMPARE(engine.call_host("slot_dbus_generate_usr_word", {2, "再见", "cd"}).type(),
                 QDBusMessage::ReplyMessage);
        // Deleting word "末" under code "zz" removes just that line and leaves the entry added
        // above.
        QCOMPARE(engine.call_host("slot_dbus_delete_usr_word", {1, "末", "zz"}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(testenv::read_file(user_word_path()), QByteArray("[UserWord]\nab=你好\n"));
        // The engine changed the file itself: no flag, no reload request.
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("0"));
        QCOMPARE(reload.count(), 0);
    }

    // Flag 3 makes the host open the dialog filled with the given word and code; the larger last
    // argument gives the reply more time, since the script must find and leave the dialog first.
    void engine_opens_the_dialog_filled()
    {
        FcitxStandIn engine(QStringLiteral("engine"));
        QStringList fields;
        ModalScript script({leave_word_dialog(&fields)});
        QCOMPARE(engine.call_host("slot_dbus_generate_usr_word", {3, "你好", "ab"}, 20000).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(script.done());
        QCOMPARE(fields, (QStringList{"你好", "ab"}));
    }

    void menus_open_the_dialog_data()
    {
        // Both rows expect the same dialog and fields; only the window whose signal is raised
        // differs.
        QTest::addColumn<bool>("fromToolbar");
        QTest::newRow("context menu") << false;
        QTest::newRow("toolbar") << true;
    }
    void menus_open_the_dialog()
    {
        QFETCH(bool, fromToolbar);
        QStringList fields;
        ModalScript script({leave_word_dialog(&fields)});
        // Raising the window's own signal through invokeMethod exercises MainProgram's connection
        // to it without clicking any menu entry.
        QObject *sender = fromToolbar ? static_cast<QObject *>(top_level<ToolbarWin>())
                                      : static_cast<QObject *>(top_level<ContextMenu>());
        QVERIFY(sender);
        // The toolbar and the context menu use different signal names for the same request, and
        // both pass the word and the code as two strings.
        QVERIFY(QMetaObject::invokeMethod(sender,
                                          fromToolbar ? "signal_open_generate_word_dialog"
                                                      : "signal_open_user_word_dialog",
                                          Q_ARG(QString, "词"), Q_ARG(QString, "yg")));
        QVERIFY(script.done());
        QCOMPARE(fields, (QStringList{"词", "yg"}));
    }

    void engine_opens_the_editor_data()
    {
        // Each row pairs a host method that takes no arguments with the TextEditMode the editor
        // must be in after the call.
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("mode");
        QTest::newRow("settings") << "slot_dbus_open_advanced_setting" << int(EDIT_SETTING);
        QTest::newRow("user words") << "slot_dbus_edit_usr_table" << int(EDIT_USER_WORD);
        QTest::newRow("wubi") << "slot_dbus_edit_wubi_table" << int(EDIT_WUBI_TABLE);
        QTest::newRow("pinyin") << "slot_dbus_edit_pinyin_table" << int(EDIT_PINYIN_TABLE);
        QTest::newRow("quick table") << "slot_dbus_edit_quick_table" << int(EDIT_QUICK_TABLE);
    }
    void engine_opens_the_editor()
    {
        QFETCH(QString, method);
        QFETCH(int, mode);
        FcitxStandIn engine(QStringLiteral("engine"));
        // The editor is hidden first, so seeing it visible afterwards proves the call showed it;
        // QTRY_VERIFY allows the show to come after the reply.
        auto *editor = top_level<TextEditWin>();
        QVERIFY(editor);
        editor->hide();
        QCOMPARE(engine.call_host(method).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(int(editor->mode()), mode);
        editor->close();
    }

    void context_menu_opens_the_tools()
    {
        // Unlike the engine's calls, the context menu's signals show the editor and the toolbox at
        // once, so no waiting is needed before isVisible.
        auto *menu = top_level<ContextMenu>();
        auto *editor = top_level<TextEditWin>();
        auto *toolbox = top_level<LexiconToolWin>();
        QVERIFY(menu && editor && toolbox);
        QVERIFY(QMetaObject::invokeMethod(menu, "signal_open_textEdit_win",
                                          Q_ARG(TextEditMode, EDIT_QUICK_TABLE)));
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->mode(), EDIT_QUICK_TABLE);
        editor->close();
        QVERIFY(QMetaObject::invokeMethod(menu, "signal_open_lexicon_tool"));
        QVERIFY(toolbox->isVisible());
        toolbox->close();
    }

    void changes_reach_fcitx_data()
    {
        // Each row names a window and one of its change signals; every one of them must lead to
        // exactly one ReloadConfig request.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("word saved in the dialog")
            << "dialog" << QByteArray("signal_user_word_changed");
        QTest::newRow("settings file") << "editor" << QByteArray("signal_setting_file_changed");
        QTest::newRow("quick table") << "editor" << QByteArray("signal_quickTable_file_saved");
        QTest::newRow("code table in the editor")
            << "editor" << QByteArray("signal_imTable_file_changed");
        QTest::newRow("batch words") << "toolbox" << QByteArray("signal_user_word_file_changed");
        QTest::newRow("code table replaced") << "toolbox" << QByteArray("signal_ime_table_changed");
    }
    void changes_reach_fcitx()
    {
        QFETCH(QString, window);
        QFETCH(QByteArray, signal);
        // "dialog" and "editor" pick their windows; any other value picks the lexicon toolbox.
        QObject *sender = window == "dialog" ? static_cast<QObject *>(top_level<UsrGenWordDialog>())
                          : window == "editor"
                              ? static_cast<QObject *>(top_level<TextEditWin>())
                              : static_cast<QObject *>(top_level<LexiconToolWin>());
        QVERIFY(sender);
        // The spy is made for each row, so requests from earlier rows are not counted.
        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
        QVERIFY(QMetaObject::invokeMethod(sender, signal.constData()));
        QCOMPARE(reload.count(), 1);
    }

    void editor_saving_user_words_sets_the_flag()
    {
        auto *editor = top_level<TextEditWin>();
        // Unlike changes made by the engine, saving user words in the editor sets userWordFlg to 1
        // as well as asking fcitx to reload.
        Settings::save_userWord_change_flg_to_file(0);
        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
        QVERIFY(QMetaObject::invokeMethod(editor, "signal_userWord_file_saved"));
        QCOMPARE(flag_value("userWordFlg"), QStringLiteral("1"));
        QCOMPARE(reload.count(), 1);
    }
};

QTEST_MAIN(TestLexiconWiring)
#include "tst_lexicon_wiring.moc"
