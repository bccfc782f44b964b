// The dictionary window and the backup dialog as the running panel reaches
// them: the engine's host method, the toolbar's look-up button, the context
// menu's two entries, and what a restore does to the running panel.
#include "app/mainprogram.h"
#include "backup/backupdialog.h"
#include "backupdialogdriver.h"
#include "backupfixture.h"
#include "candidate/inputwin.h"
#include "common/datadir.h"
#include "dict/dictquerywin.h"
#include "dict/dictquerywin_form.h"
#include "fcitx/kimagent.h"
#include "fcitxstandin.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "settingwin/settingwin.h"
#include "settingwin/settingwin_form.h"
#include "testenv.h"
#include "toolbar/contextmenu.h"
#include "toolbar/systraymenu.h"
#include "toolbar/toolbarwin.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

template <typename T> T *top_level()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
    return nullptr;
}

QVariant config_value(const QString &key)
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    return ini.value(key);
}

// How many candidates the window shows for a short lookup table: the
// configured count (the engine fills the rest of the page).
int shown_for_two_candidates(InputWin *win)
{
    const bool externIm = SysTrayMenu::is_extern_im();
    SysTrayMenu::set_extern_im(false);
    win->slot_kim_UpdateLookupTable({"1.", "2."}, {"工", "了"}, {}, false, false);
    SysTrayMenu::set_extern_im(externIm);
    return win->shown_count();
}

} // namespace

class TestWiring : public QObject
{
    Q_OBJECT

    MainProgram *m_main = nullptr;

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        for (const char *skin : {"default", "blue"})
            QVERIFY(testenv::write_file(testenv::data_dir() + "/skin/" + skin + "/skin.ini",
                                        "[CandidateWin]\n"));
        m_main = new MainProgram(nullptr);
    }
    void cleanupTestCase() { delete m_main; }

    void host_method_and_toolbar_open_the_dictionary()
    {
        FcitxStandIn engine(QStringLiteral("engine"));
        QVERIFY(engine.is_connected());
        const QDBusMessage reply =
            engine.call_host(QStringLiteral("slot_dbus_dict_query"), {QStringLiteral("中国")});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        auto *win = top_level<DictQueryWin>();
        QVERIFY(win);
        QTRY_VERIFY(win->isVisible());
        QCOMPARE(win->form()->ledtFind->text(), QStringLiteral("中国"));

        win->hide();
        auto *toolbar = top_level<ToolbarWin>();
        QVERIFY(toolbar);
        QVERIFY(QMetaObject::invokeMethod(toolbar, "signal_open_dict_query_win",
                                          Q_ARG(QString, QString())));
        QVERIFY(win->isVisible());
        QCOMPARE(win->form()->ledtFind->text(), QStringLiteral("中国")); // kept
    }

    void context_menu_entries_reach_the_backup_dialog_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("caption");
        QTest::newRow("backup") << QByteArray("signal_backup_lexicon_and_settings")
                                << "生成备份文件";
        QTest::newRow("restore") << QByteArray("signal_restore_lexicon_and_settings")
                                 << "选择备份文件";
    }
    void context_menu_entries_reach_the_backup_dialog()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QString, caption);
        auto *menu = top_level<ContextMenu>();
        QVERIFY(menu);
        QString seen;
        ModalScript script({ModalScript::choose_file(
            QString(), [&](QFileDialog *fd) { seen = fd->windowTitle(); })});
        QVERIFY(QMetaObject::invokeMethod(menu, signal.constData()));
        QVERIFY(script.done());
        QCOMPARE(seen, caption);
    }

    void restore_ok_asks_fcitx_to_reload()
    {
        auto *dialog = top_level<BackupDialog>();
        QVERIFY(dialog);
        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
        QVERIFY(QMetaObject::invokeMethod(dialog, "signal_restore_lexicon_and_settings_ok"));
        QCOMPARE(reload.count(), 1);
    }

    void restore_takes_effect_in_the_running_panel()
    {
        // The panel runs with skin "default" and five candidates; the
        // settings window is open with those values in its working copy.
        Settings::set_cur_skin_id(QStringLiteral("default"));
        Settings::set_candidate_word_count(5);
        Settings::save_all_setting_data_to_file();
        Settings::save_ime_table_changed_flg_to_file(0);
        Settings::save_userWord_change_flg_to_file(0);
        Settings::save_quickTable_change_flg_to_file(0);
        InputWin *input = m_main->input_win();
        QCOMPARE(input->cur_skin_id(), QStringLiteral("default"));
        auto *settingWin = top_level<SettingWin>();
        QVERIFY(settingWin);
        settingWin->slot_open_win();
        QCOMPARE(settingWin->findChild<QSpinBox *>(QStringLiteral("spbCandiItemNum"))->value(), 5);

        // The archive's settings differ in skin and candidate count.
        backupfixture::Home h = backupfixture::sample_home(QStringLiteral("default"));
        h.config = "[Ui]\ncurSkinId=blue\n[CandidateWinUi]\ncandiWordCount=7\n"
                   "[Misc]\ncurUsedLexicon=default\nimeTableChanged=0\n";
        const QString archive = testenv::scratch_dir() + "/restore.bak";
        QVERIFY(
            testenv::write_file(archive, backupfixture::build_archive("default", h.contents())));

        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
        auto *dialog = top_level<BackupDialog>();
        QVERIFY(dialog);
        const backupfixture::Outcome out = backupfixture::operate(*dialog, 1, archive);
        QCOMPARE(out.prompt, QStringLiteral("词库与设置恢复完成！"));

        // The candidate window draws with the restored settings at once...
        QCOMPARE(input->cur_skin_id(), QStringLiteral("blue"));
        QCOMPARE(shown_for_two_candidates(input), 7);
        // ...the engine is asked once to reload, its tables and the user
        // files included...
        QCOMPARE(reload.count(), 1);
        for (const char *flag : {"imeTableChanged", "userWordFlg", "quickTableFlg"})
            QVERIFY2(config_value(QStringLiteral("Misc/") + flag).toInt() == 1, flag);
        // ...and the open settings window shows them.
        QCOMPARE(settingWin->findChild<QSpinBox *>(QStringLiteral("spbCandiItemNum"))->value(), 7);

        // An OK in the settings window after another change keeps them.
        settingWin->findChild<QCheckBox *>(QStringLiteral("ckbCodeRemind"))->click();
        settingWin->form().btnOk->click();
        QCOMPARE(config_value("Ui/curSkinId").toString(), QStringLiteral("blue"));
        QCOMPARE(config_value("CandidateWinUi/candiWordCount").toInt(), 7);
        QCOMPARE(config_value("Misc/imeTableChanged").toInt(), 1);
        QCOMPARE(input->cur_skin_id(), QStringLiteral("blue"));

        // So does one after opening the window afresh.
        settingWin->slot_open_win();
        QCOMPARE(settingWin->findChild<QSpinBox *>(QStringLiteral("spbCandiItemNum"))->value(), 7);
        settingWin->findChild<QCheckBox *>(QStringLiteral("ckbCodeRemind"))->click();
        settingWin->form().btnOk->click();
        QCOMPARE(config_value("Ui/curSkinId").toString(), QStringLiteral("blue"));
        QCOMPARE(config_value("CandidateWinUi/candiWordCount").toInt(), 7);
    }

    void restore_all_reaches_the_engine_like_a_lexicon_switch()
    {
        // Another lexicon and skin in use; restoring the defaults goes back
        // to "default" for both.
        QDir().mkpath(testenv::data_dir() + "/data/mb/mine");
        Settings::save_cur_used_lexicon_to_file(QStringLiteral("mine"));
        Settings::set_cur_skin_id(QStringLiteral("blue"));
        Settings::set_candidate_word_count(7);
        Settings::save_all_setting_data_to_file();
        Settings::save_ime_table_changed_flg_to_file(0);
        InputWin *input = m_main->input_win();
        QCOMPARE(input->cur_skin_id(), QStringLiteral("blue"));

        auto *menu = top_level<ContextMenu>();
        QVERIFY(menu);
        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
        ModalScript script(QStringList{QStringLiteral("是(&Y)")});
        menu->findChild<QAction *>(QStringLiteral("action15"))->trigger();
        QVERIFY(script.done());

        QCOMPARE(input->cur_skin_id(), QStringLiteral("default"));
        QCOMPARE(shown_for_two_candidates(input), 5);
        QCOMPARE(config_value("Misc/curUsedLexicon").toString(), QStringLiteral("default"));
        QCOMPARE(reload.count(), 1);
        // The engine must read the code tables of the other lexicon.
        QCOMPARE(config_value("Misc/imeTableChanged").toInt(), 1);
    }
};

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
