// The settings window against the real store, keyboards and dialogs under
// the test's X server: the page list, opening, filling, the conflict
// prompts, the shortcut lists, the background rules and previews, the hover
// tips, the custom-key flow, Cancel versus OK, and a full round trip
// through config.ini and fcitx's files.
#include "common/datadir.h"
#include "common/globals.h"
#include "keyboard/keybutton.h"
#include "keyboard/keypad.h"
#include "modaldialogs.h"
#include "resources/resources.h"
#include "settingcontrols.h"
#include "settings/fcitxconfig.h"
#include "settingsprobe.h"
#include "settingwin/customkeydialog.h"
#include "settingwin/settingwin.h"
#include "settingwin/settingwin_bindings.h"
#include "settingwindriver.h"
#include "skin/skinchoice.h"
#include "testenv.h"
#include "typetext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

using namespace settingwindriver;

// All cases share the one SettingWin held in m_win, built in initTestCase and deleted in
// cleanupTestCase; helpers such as ui(), select_page, choose, bound_control and edit_custom_key
// come from SettingWinDriver or the settingwindriver namespace.
class TestSettingWin : public QObject, public SettingWinDriver
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Declared first, so these run first: they check slot connections, binding connections and the
    // binding table against the list of controls before any behaviour is driven.
    void everyFormSlotIsConnectedOnce();
    void everyBoundControlIsConnectedOnce();
    void bindingsNameEveryControl();
    void pageList_data();
    void pageList();
    void pageModeButton();
    void pageSelection();
    void opening();
    void autoWordGroupIndexIsValue();
    void textFields_data();
    void textFields();
    void conflicts_data();
    void conflicts();
    void shortcutLists();
    void background_data();
    void background();
    void backgroundHandlers();
    void skinChoice();
    void tips();
    void missingTipFile();
    void customKeys_data();
    void customKeys();
    void cancelKeepsEdits();
    void frame();
    void helpButton();
    void helpWithoutBrowser_data();
    void helpWithoutBrowser();
    void feedbackSectionIsShipped();
    void roundTrip();
    void controlReachesConfig_data();
    void controlReachesConfig();
    void configReachesControl_data();
    void configReachesControl();
};

void TestSettingWin::initTestCase()
{
    // Both types are registered with Qt's meta-type system so that QVariant and the signal
    // machinery, QSignalSpy included, can carry them.
    qRegisterMetaType<SymbolKeyIdx>();
    qRegisterMetaType<CustomKeyValue>();
    tarnel_init_resources();
    // The fcitx fixture is copied in before anything reads fcitx's files, so the round trip can
    // check what the save later writes there.
    QVERIFY(testenv::copy_fixture("fcitx4-config", fcitx_dir()));
    // The shipped default skin, so the toolbar preview has real pieces.
    const QString skel = testenv::build_dir() + "/generated/skel/skin/default";
    // Every file of the built default skin is copied under skin/default, then skin.ini is checked
    // so an empty copy fails here and not in a later case.
    QDirIterator skin(skel, QDir::Files);
    while (skin.hasNext()) {
        const QString path = skin.next();
        QVERIFY(testenv::write_file(tarnel_data_path("skin/default/" + skin.fileName()),
                                    testenv::read_file(path)));
    }
    QVERIFY(QFile::exists(tarnel_data_path("skin/default/skin.ini")));
    // Three skins end up installed, default, Blue and aqua; only Blue gets a toolbar.png, a 300x40
    // blue image, so skinChoice can tell a preview picture from drawn toolbar pieces.
    write_skin("Blue");
    QImage preview(300, 40, QImage::Format_ARGB32);
    preview.fill(Qt::blue);
    QVERIFY(preview.save(tarnel_data_path("skin/Blue/toolbar.png")));
    write_skin("aqua");
    // The tips file covers each parsing case: a comment line, an escaped \n, a line starting with
    // 2, id 1003 given twice so the later line wins, and a CRLF ending on 1608.
    QVERIFY(testenv::write_file(tarnel_data_path("data/setting_tips.txt"),
                                "# comment\n"
                                "1001 first line\\nsecond line\n"
                                "1002 an early tip\n"
                                "2002 a line that starts with 2\n"
                                "1003 replaced\n"
                                "1003 the later line wins\n"
                                "1608 switch key\r\n"));
    // Constant data is set up, then the saved settings are loaded, and only then is the window
    // constructed from them.
    Settings::init_const_data_member();
    Settings::load_all_setting_data_from_file();
    // g_cpuType 0 keeps the feedback entry in the page list; pageList shows that 1 drops it.
    g_cpuType = 0;
    m_win = new SettingWin;
}

void TestSettingWin::init()
{
    // Every case starts from the defaults, committed, and an open window.
    g_cpuType = 0;
    // Defaults are restored and written to config.ini, so every case's snapshot of the file starts
    // the same; slot_open_win then refills the window from that committed state.
    Settings::slot_restore_default_all_config();
    Settings::save_all_setting_data_to_file();
    m_win->slot_open_win();
}

void TestSettingWin::cleanupTestCase()
{
    // m_win is created with new and no parent, so nothing else deletes it.
    delete m_win;
}

void TestSettingWin::pageList_data()
{
    QTest::addColumn<bool>("allPages");
    QTest::addColumn<int>("cpu");
    QTest::addColumn<QStringList>("rows");

    const QStringList common = {"常用选项",   "高级选项",   "其他设置", "设置快捷键",
                                "定义软键盘", "自定义标点", "版本信息"};
    // The all-pages list is the common list with three interface pages inserted at index 3;
    // inserting each at 3 in reverse puts them in the order 界面设置, 候选窗界面, 候选窗选项, right after 其他设置.
    QStringList all = common;
    all.insert(3, "候选窗选项");
    all.insert(3, "候选窗界面");
    all.insert(3, "界面设置");
    // The feedback entry is appended last only when g_cpuType is 0; with 1 the list ends at the
    // version entry.
    QTest::newRow("common pages") << false << 0 << (common + QStringList{"问题反馈"});
    QTest::newRow("common pages, aarch64") << false << 1 << common;
    QTest::newRow("all pages") << true << 0 << (all + QStringList{"问题反馈"});
    QTest::newRow("all pages, aarch64") << true << 1 << all;
}

void TestSettingWin::pageList()
{
    QFETCH(bool, allPages);
    QFETCH(int, cpu);
    QFETCH(QStringList, rows);

    g_cpuType = cpu;
    // switch_group_mode toggles the mode, so it is called only when the current mode differs from
    // the row's.
    if (Settings::is_show_all_group() != allPages)
        Settings::switch_group_mode();
    // Rebuilding the list reselects row 0 and pageCommon, whatever was selected before.
    m_win->update_listwidget_item();
    QCOMPARE(row_texts(ui().listWidget), rows);
    QCOMPARE(ui().listWidget->currentRow(), 0);
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageCommon);
    // Headers are text only, sub-pages carry the group mark.
    QVERIFY(ui().listWidget->item(0)->icon().isNull());
    QVERIFY(!ui().listWidget->item(1)->icon().isNull());
}

void TestSettingWin::pageModeButton()
{
    // In common mode with the feedback entry the list has 8 rows, 7 common pages plus feedback;
    // the button's text changes on each click and a second click brings back the same 8 rows.
    QCOMPARE(ui().listWidget->count(), 8);
    QCOMPARE(ui().btnSettingOption->text(), QString("显示【所有】选项"));
    QTest::mouseClick(ui().btnSettingOption, Qt::LeftButton);
    QCOMPARE(ui().btnSettingOption->text(), QString("显示【常用】选项"));
    // After one click rows 2 to 6 run from 其他设置 through the three interface pages to 设置快捷键.
    QCOMPARE(row_texts(ui().listWidget).mid(2, 5),
             (QStringList{"其他设置", "界面设置", "候选窗界面", "候选窗选项", "设置快捷键"}));
    QTest::mouseClick(ui().btnSettingOption, Qt::LeftButton);
    QCOMPARE(ui().btnSettingOption->text(), QString("显示【所有】选项"));
    QCOMPARE(ui().listWidget->count(), 8);
}

void TestSettingWin::pageSelection()
{
    select_page("版本信息");
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageVersionInfo);
    const int versionRow = ui().listWidget->currentRow();

    // The feedback entry opens the shipped help page at its feedback
    // section in the browser and changes no page.
    {
        // With BrowserStandIn(true), the browser's argument line is the encoded help URL with its
        // #feedback fragment plus a newline, and desktop_urls() stays empty.
        BrowserStandIn browser(true);
        select_page("问题反馈");
        QUrl expected = QUrl::fromLocalFile(tarnel_data_path("help/help.html"));
        expected.setFragment("feedback");
        QCOMPARE(browser.arguments(), expected.toEncoded() + "\n");
        QVERIFY(browser.desktop_urls().isEmpty());
    }
    // Choosing the feedback entry leaves both the stacked page and the current row where the
    // version entry put them.
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageVersionInfo);
    QCOMPARE(ui().listWidget->currentRow(), versionRow);

    // A picker page reloads its keys from the working copy when selected.
    CustomKeyValue v = Settings::get_custom_key_info(SYM_KEY_COMMA);
    v.markNormal = "¿";
    Settings::set_custom_key_info(SYM_KEY_COMMA, v);
    select_page("自定义标点");
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageCustomKeyMark);
    QCOMPARE(m_win->custom_mark_keyboard()->key(SYM_KEY_COMMA)->normal_symbol(), QString("¿"));
}

void TestSettingWin::opening()
{
    QVERIFY(m_win->isVisible());
    QCOMPARE(ui().listWidget->currentRow(), 0);
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageCommon);
    QCOMPARE(m_win->windowTitle(), QString("青禾设置"));
    QVERIFY(m_win->windowFlags() & Qt::FramelessWindowHint);
    // version_text() supplies the expected version string for labelVersionNum.
    QCOMPARE(ui().labelVersionNum->text(), version_text());
    QCOMPARE(ui().labelVersion->text(), QString("青禾五笔Linux版　公测版"));

    // slot_show_version_info selects the version entry in the list as well as its page.
    m_win->slot_show_version_info();
    QCOMPARE(ui().listWidget->currentItem()->text(), QString("版本信息"));
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageVersionInfo);

    // slot_open_advanced_settting_page selects row 1 together with pageAdvance.
    m_win->slot_open_advanced_settting_page();
    QCOMPARE(ui().listWidget->currentRow(), 1);
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageAdvance);

    // Each opening starts again from the committed values.
    const int committed = Settings::get_candidate_word_count();
    // Sets a value different from the committed one, 9 becoming 8 and anything else 9; reopening
    // must restore the committed count in both Settings and the spin box, and go back to
    // pageCommon.
    Settings::set_candidate_word_count(committed == 9 ? 8 : 9);
    m_win->slot_open_win();
    QCOMPARE(Settings::get_candidate_word_count(), committed);
    QCOMPARE(bound_control<QSpinBox>("spbCandiItemNum")->value(), committed);
    QCOMPARE(ui().stackedWidget->currentWidget(), ui().pageCommon);

    // Controls that are built but never shown.
    for (QWidget *w :
         {(QWidget *)ui().labelBugFeedback,
          (QWidget *)bound_control<QCheckBox>("ckbInputStatistic"), (QWidget *)ui().ledt2ndRecode,
          (QWidget *)bound_control<QCheckBox>("ckbShiftSelectRecode"),
          (QWidget *)bound_control<QCheckBox>("ckbAutoLocate"),
          (QWidget *)bound_control<QComboBox>("cmbWhenLossLocation"),
          (QWidget *)ui().ckbUseAudioFile, (QWidget *)ui().ledtAutoToHalf})
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
}

void TestSettingWin::autoWordGroupIndexIsValue()
{
    // The combo's index equals the AutoWordGroupOpt value both ways: storing value v shows index
    // v, and choosing item i stores value i.
    QCOMPARE(item_texts(bound_control<QComboBox>("ckbAutoWordGroup")),
             (QStringList{"禁止自动造词", "关闭青禾时消失", "随时保存在词库"}));
    for (int v = 0; v < 3; ++v) {
        Settings::set_autoWordGroupOpt_flg(AutoWordGroupOpt(v));
        // slot_init_all_setting_page refills every page from Settings, so each stored value is
        // read back into the combo.
        m_win->slot_init_all_setting_page();
        QCOMPARE(bound_control<QComboBox>("ckbAutoWordGroup")->currentIndex(), v);
    }
    for (int item = 0; item < 3; ++item) {
        choose(bound_control<QComboBox>("ckbAutoWordGroup"), item);
        QCOMPARE(int(Settings::get_autoWordGroupOpt_flg()), item);
    }
}

void TestSettingWin::textFields_data()
{
    // Each row gives a field's object name, the text typed into it, what the field then shows, and
    // what Settings then holds.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    QTest::newRow("separator") << "ledtSeparateChar"
                               << "!"
                               << "!"
                               << "!";
    // "§" is Latin-1, so it fits the one-byte separator and is stored as typed.
    QTest::newRow("separator, Latin-1") << "ledtSeparateChar"
                                        << "§"
                                        << "§"
                                        << "§";
    QTest::newRow("separator cleared") << "ledtSeparateChar"
                                       << ""
                                       << ""
                                       << "";
    // One byte cannot hold these: the field refuses them.
    QTest::newRow("separator, CJK") << "ledtSeparateChar"
                                    << "中"
                                    << ""
                                    << "";
    // A space is refused as well, leaving the field empty and the stored separator 0.
    QTest::newRow("separator, space") << "ledtSeparateChar"
                                      << " "
                                      << ""
                                      << "";
    // The auto-English field keeps the spaces as typed, while Settings stores "www abc" trimmed at
    // both ends.
    QTest::newRow("English strings trimmed") << "ledtAutoToEnStr"
                                             << "  www abc  "
                                             << "  www abc  "
                                             << "www abc";
}

void TestSettingWin::textFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    // Fields are found by object name, so each row's field string must match the form's
    // objectName.
    auto *edit = m_win->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->clear();
    type_text(edit, typed);
    QCOMPARE(edit->text(), shown);
    // The separator is stored as a char: 0 means none and maps to an empty string, any other byte
    // is read as Latin-1, so "§" compares equal to the typed text.
    if (field == "ledtSeparateChar") {
        const char c = Settings::get_separate_char();
        QCOMPARE(c ? QString(QChar::fromLatin1(c)) : QString(), stored);
    } else {
        QCOMPARE(Settings::get_autoToEn_str(), stored);
    }
}

void TestSettingWin::conflicts_data()
{
    // Each row presets the recode, paging and switch keys, chooses index choice in one combo, and
    // names the prompt expected, the answer given and the index the combo's own key holds
    // afterwards.
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("recode");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("cnEn");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected"); // stored value of the combo's field

    const QString pageMsg = "您设置的快捷键将与上下翻页键冲突，确认设置？";
    const QString switchMsg = "您设置的快捷键将与中英文切换键冲突，确认设置？";
    const QString recodeMsg = "您设置的快捷键将与二三重码选择键冲突，确认设置？";
    // Example: with recode 1 and paging 1, choosing recode 2 asks about paging; No keeps recode at
    // 1, Yes stores 2.
    QTest::newRow("select comma/period vs paging, no")
        << "cmb23RecodeSelect" << 1 << 1 << 0 << 2 << pageMsg << kNo << 1;
    QTest::newRow("select comma/period vs paging, yes")
        << "cmb23RecodeSelect" << 1 << 1 << 0 << 2 << pageMsg << kYes << 2;
    QTest::newRow("select Ctrl vs left Ctrl switch")
        << "cmb23RecodeSelect" << 1 << 0 << 4 << 3 << switchMsg << kNo << 1;
    // Recode 4 against switch 4 passes without a prompt, while recode 4 against switch 3 asks, so
    // a clash depends on the pair of values and not on either index alone.
    QTest::newRow("select Shift vs left Ctrl switch: no clash")
        << "cmb23RecodeSelect" << 1 << 0 << 4 << 4 << QString() << kNo << 4;
    QTest::newRow("select Shift vs Shift switch")
        << "cmb23RecodeSelect" << 1 << 0 << 3 << 4 << switchMsg << kYes << 4;
    // Paging 1 clashes with recode 2, and No keeps paging at 0; with recode 1 the same choice goes
    // through unasked.
    QTest::newRow("paging comma/period vs select")
        << "cmbPrevNextPage" << 2 << 0 << 0 << 1 << recodeMsg << kNo << 0;
    QTest::newRow("paging comma/period, select elsewhere")
        << "cmbPrevNextPage" << 1 << 0 << 0 << 1 << QString() << kNo << 1;
    QTest::newRow("switch right Ctrl vs Ctrl select")
        << "cmbSwitchCnEn" << 3 << 0 << 0 << 5 << recodeMsg << kYes << 5;
    QTest::newRow("switch Shift vs Shift select")
        << "cmbSwitchCnEn" << 4 << 0 << 6 << 3 << recodeMsg << kNo << 6;
    QTest::newRow("switch Shift vs Ctrl select: no clash")
        << "cmbSwitchCnEn" << 3 << 0 << 0 << 1 << QString() << kNo << 1;
}

void TestSettingWin::conflicts()
{
    QFETCH(QString, combo);
    QFETCH(int, recode);
    QFETCH(int, page);
    QFETCH(int, cnEn);
    QFETCH(int, choice);
    QFETCH(QString, message);
    QFETCH(QString, answer);
    QFETCH(int, expected);

    // The three keys are set directly in Settings and the page refilled, so the combos start from
    // recode, page and cnEn.
    Settings::set_recode_select_key(RcodeSelectShortcutKey(recode));
    Settings::set_candi_page_key(CandiPageShortcutKey(page));
    Settings::set_ceSwitchShortcutkey_shortcutkey(CnEnSwitchShortcutKey(cnEn));
    m_win->slot_init_all_setting_page();

    QString asked;
    QString defaultButton;
    bool framelessBox = false;
    // The script records the default button and frame of any QMessageBox and answers it; on a row
    // that expects no prompt it answers No, so an unexpected prompt changes nothing and then fails
    // on the asked text.
    ModalScript step([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        framelessBox = box->windowFlags() & Qt::FramelessWindowHint;
        // click_button receives &asked, which the next check compares with the expected message;
        // it stays empty when no box appears.
        return ModalScript::click_button(modal, message.isEmpty() ? kNo : answer, &asked);
    });
    auto *box = m_win->findChild<QComboBox *>(combo);
    choose(box, choice);

    QCOMPARE(asked, message);
    if (!message.isEmpty()) {
        // No is the default button, so pressing Enter on the prompt keeps the old key.
        QCOMPARE(defaultButton, kNo);
        QVERIFY(framelessBox);
    }
    // The stored value comes from the getter matching the combo, and the combo's index must agree
    // with it, so a refused change also puts the combo back.
    int stored = -1;
    if (combo == "cmb23RecodeSelect")
        stored = Settings::get_recode_select_key();
    else if (combo == "cmbPrevNextPage")
        stored = Settings::get_candi_page_key();
    else
        stored = Settings::get_ceSwitchShortcutkey_shortcutkey();
    QCOMPARE(stored, expected);
    QCOMPARE(box->currentIndex(), expected);
    // The other two keys never change through a prompt.
    if (combo != "cmb23RecodeSelect")
        QCOMPARE(int(Settings::get_recode_select_key()), recode);
    if (combo != "cmbPrevNextPage")
        QCOMPARE(int(Settings::get_candi_page_key()), page);
    if (combo != "cmbSwitchCnEn")
        QCOMPARE(int(Settings::get_ceSwitchShortcutkey_shortcutkey()), cnEn);
}

void TestSettingWin::shortcutLists()
{
    // Defaults are captured after the restore, so the Restore button can be checked against them
    // at the end.
    Settings::restore_default_shortcutkey();
    QList<int> defaults;
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f)
        defaults << Settings::get_customShortcutFunc_shortcutkey(CustomShortcutFunction(f));

    const QString slash = Settings::get_combineShortcutKey_name(KEY_SLASH);
    QCOMPARE(slash, QString("除号( / )"));
    // KEY_SLASH is given to CSF_BACK_FIND_CODE before the refill, so function 0 shows it and
    // function 1 must not offer it.
    Settings::set_customShortcutFunc_shortcutkey(CSF_BACK_FIND_CODE, KEY_SLASH);
    m_win->slot_init_all_setting_page();
    QCOMPARE(item_texts(ui().cmbFunction), Settings::get_customShortcutFunction_display_names());

    choose(ui().cmbFunction, 0);
    QCOMPARE(ui().cmbShortcutKey->currentText(), slash);

    choose(ui().cmbFunction, 1);
    QStringList keys = item_texts(ui().cmbShortcutKey);
    QVERIFY(!keys.contains(slash));
    // Each function's key list starts with 禁止 and leaves out the keys other functions hold.
    QCOMPARE(keys.first(), QString("禁止"));
    // Choosing a key stores it for the function on show, and the other
    // functions no longer offer it.
    const QString f5 = Settings::get_combineShortcutKey_name(KEY_F5);
    choose_text(ui().cmbShortcutKey, f5);
    // Index 1 of cmbFunction is CSF_ONLINE_ADD_WORD, which now holds F5 without any OK.
    QCOMPARE(Settings::get_customShortcutFunc_shortcutkey(CSF_ONLINE_ADD_WORD), KEY_F5);
    choose(ui().cmbFunction, 0);
    QVERIFY(!item_texts(ui().cmbShortcutKey).contains(f5));

    // Convenience keys leave out what the other two use.
    const QString semicolon = Settings::get_singleShortcutKey_name(SKEY_SEMICOLON);
    const QString quote = Settings::get_singleShortcutKey_name(SKEY_QUOTE);
    const QString none = Settings::get_singleShortcutKey_name(SKEY_NONE);
    Settings::set_tmp_english_shortcutkey(semicolon);
    Settings::set_shortcut_input_shortcutkey(none);
    Settings::set_tmp_pinyin_shortcutkey(none);
    m_win->slot_init_all_setting_page();
    QCOMPARE(ui().cmbTmpEnglish->currentText(), semicolon);
    QVERIFY(!item_texts(ui().cmbShortcutInput).contains(semicolon));
    QCOMPARE(item_texts(ui().cmbShortcutInput).size(), 13);
    // Choosing quote for quick input stores SKEY_QUOTE, removes it from the English list, and the
    // pinyin list then lacks both quote and semicolon while still starting with the none entry.
    choose_text(ui().cmbShortcutInput, quote);
    QCOMPARE(Settings::get_quick_input_shortcutkey(), SKEY_QUOTE);
    QVERIFY(!item_texts(ui().cmbTmpEnglish).contains(quote));
    QStringList pinyin = item_texts(ui().cmbTmpPinyin);
    QVERIFY(!pinyin.contains(quote) && !pinyin.contains(semicolon));
    QCOMPARE(pinyin.first(), none);

    // Disabling all shortcuts greys out the function and its key.
    bound_control<QCheckBox>("ckbDisableAllShortcutKey")->click();
    QVERIFY(Settings::get_disableAllCsk_flg());
    QVERIFY(!ui().cmbFunction->isEnabled() && !ui().cmbShortcutKey->isEnabled());
    bound_control<QCheckBox>("ckbDisableAllShortcutKey")->click();
    QVERIFY(!Settings::get_disableAllCsk_flg());
    QVERIFY(ui().cmbFunction->isEnabled() && ui().cmbShortcutKey->isEnabled());

    // Restoring asks first (Yes being the default) and refills the page.
    QString asked;
    QString defaultButton;
    // The script records the default button, then answers Yes; restoring must reset every function
    // to the captured defaults and reselect the current function's key.
    ModalScript step([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->defaultButton())
            defaultButton = box->defaultButton()->text();
        return ModalScript::click_button(modal, kYes, &asked);
    });
    QTest::mouseClick(ui().btnRestoreShortcutKey, Qt::LeftButton);
    QCOMPARE(asked, QString("确定将快捷键都恢复成默认键值吗？"));
    QCOMPARE(defaultButton, kYes);
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f)
        QCOMPARE(int(Settings::get_customShortcutFunc_shortcutkey(CustomShortcutFunction(f))),
                 defaults.at(f));
    // The key combo shows the name of the restored key for whichever function is current in
    // cmbFunction.
    QCOMPARE(ui().cmbShortcutKey->currentText(),
             Settings::get_combineShortcutKey_name(Settings::get_customShortcutFunc_shortcutkey(
                 CustomShortcutFunction(ui().cmbFunction->currentIndex()))));
}

void TestSettingWin::background_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("darkDesktop");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("tiled");
    // enabled and shown are read left to right in the order of the notes beside them; "1110", for
    // example, means radius, gradient and image enabled and tiling disabled.
    QTest::addColumn<QString>("enabled"); // radius, gradient, image, tile as 0/1
    QTest::addColumn<QString>("shown");   // bg, colour0, colour1, border as 0/1
    QTest::addColumn<QString>("bgText");
    QTest::addColumn<QString>("style");

    // head is the style-sheet prefix shared by every row on the default skin, built from radius 7
    // and border rgb(1,2,3) as background() sets them.
    const QString head = "#framCandidateWin{border-width:1px;border-style:solid;"
                         "border-radius:7px;border-color:rgb(1,2,3);";
    QTest::newRow("colour") << "default" << false << false << false << false << "1110"
                            << "1001"
                            << "背景色" << head + "background-color:rgb(4,5,6);}";
    // With the gradient on, the single-colour button is hidden and both gradient colour buttons
    // show, giving "0111".
    QTest::newRow("gradient")
        << "default" << false << true << false << false << "1110"
        << "0111"
        << "背景色"
        << head + "background-color:qlineargradient(spread:pad,x1:0, y1:0, x2:0, y2:1,"
                  "stop:0 rgb(10,20,30),stop:1 rgb(40,50,60));}";
    // Tiling picks background-image and stretching picks border-image for the same picture path.
    QTest::newRow("picture, tiled") << "default" << false << false << true << true << "1111"
                                    << "1001"
                                    << "背景图" << head + "background-image:url(/pics/bg.png);}";
    QTest::newRow("picture, stretched") << "default" << false << false << true << false << "1111"
                                        << "1001"
                                        << "背景图" << head + "border-image:url(/pics/bg.png);}";
    // Blue, a skin other than default, disables all four controls, hides all four buttons and
    // leaves the preview frame without a style sheet.
    QTest::newRow("other skin") << "Blue" << false << false << true << false << "0000"
                                << "0000"
                                << "背景图" << QString();
    // Following the desktop, the rules of the skin it stands for now.
    QTest::newRow("follow, light desktop")
        << "follow/desktop" << false << false << false << false << "1110"
        << "1001"
        << "背景色" << head + "background-color:rgb(4,5,6);}";
    // Following a dark desktop behaves like the Blue row, while following a light one behaves like
    // default.
    QTest::newRow("follow, dark desktop")
        << "follow/desktop" << true << false << true << false << "0000"
        << "0000"
        << "背景图" << QString();
}

void TestSettingWin::background()
{
    QFETCH(QString, skin);
    QFETCH(bool, darkDesktop);
    QFETCH(bool, gradient);
    QFETCH(bool, image);
    QFETCH(bool, tiled);
    QFETCH(QString, enabled);
    QFETCH(QString, shown);
    QFETCH(QString, bgText);
    QFETCH(QString, style);

    // The desktop scheme is forced for the row and put back to NoPreference by the scope guard,
    // even when a failed check returns early.
    DesktopColorScheme::set(darkDesktop ? ColorScheme::PreferDark : ColorScheme::PreferLight);
    const auto restoreScheme =
        qScopeGuard([] { DesktopColorScheme::set(ColorScheme::NoPreference); });
    Settings::set_cur_skin_id(skin);
    Settings::set_use_gradient_color_flg(gradient);
    Settings::set_use_bg_image_flg(image);
    Settings::set_bg_image_tiled_flg(tiled);
    // Every colour and flag is set before a single refill, so the page is built from a full, known
    // state.
    Settings::set_radius(7);
    Settings::set_border_color(QColor(1, 2, 3));
    Settings::set_bg_color(QColor(4, 5, 6));
    Settings::set_gradient_color0(QColor(10, 20, 30));
    Settings::set_gradient_color1(QColor(40, 50, 60));
    Settings::set_bg_image("/pics/bg.png");
    Settings::set_candidate_word_text_color(QColor(11, 12, 13));
    Settings::set_candidate_prompt_text_color(QColor(14, 15, 16));
    m_win->slot_init_all_setting_page();

    QString e;
    // The 0/1 strings are built in the order of the row's columns, so one comparison covers all
    // four controls.
    for (QWidget *w : {(QWidget *)ui().spbCornerRadian, (QWidget *)ui().ckbUseGradientBgColor,
                       (QWidget *)ui().ckbUseBgImage, (QWidget *)ui().ckbUseTile})
        e += w->isEnabled() ? '1' : '0';
    QCOMPARE(e, enabled);
    QString s;
    // Hidden counts as 0 and shown as 1, matching the shown column.
    for (QWidget *w :
         {ui().btnCandiBg, ui().btnCandiBgColor0, ui().btnCandiBgColor1, ui().btnCandiBorderColor})
        s += w->isHidden() ? '0' : '1';
    QCOMPARE(s, shown);
    QCOMPARE(ui().btnCandiBg->text(), bgText);
    QCOMPARE(ui().framCandidateWin->styleSheet(), style);
    // The candidate text colours are applied on every row, whatever the skin.
    QCOMPARE(ui().btnCandiAutoWord->styleSheet(), QString("color:rgb(11,12,13);"));
    QCOMPARE(ui().btnCandiPrompt->styleSheet(), QString("color:rgb(14,15,16);"));
    QCOMPARE(ui().ckbUseGradientBgColor->isChecked(), gradient);
    QCOMPARE(ui().ckbUseBgImage->isChecked(), image);
}

void TestSettingWin::backgroundHandlers()
{
    // The defaults follow the desktop, here one that says nothing: "default".
    QCOMPARE(Settings::get_cur_skin_id(), follow_desktop_skin_id());
    QCOMPARE(DesktopColorScheme::skin_for(Settings::get_cur_skin_id()), QString("default"));
    QVERIFY(!Settings::get_use_gradient_color_flg() && !Settings::get_use_bg_image_flg());

    // click() toggles the box through the same handler a user click reaches, storing the flag at
    // once.
    ui().ckbUseGradientBgColor->click();
    QVERIFY(Settings::get_use_gradient_color_flg());
    QVERIFY(!Settings::get_use_bg_image_flg());
    QVERIFY(ui().btnCandiBg->isHidden());
    QVERIFY(!ui().btnCandiBgColor0->isHidden() && !ui().btnCandiBgColor1->isHidden());
    QVERIFY(!ui().ckbUseTile->isEnabled());
    QVERIFY(ui().framCandidateWin->styleSheet().contains("qlineargradient"));

    // The picture excludes the gradient.
    ui().ckbUseBgImage->click();
    // Turning the picture on clears the gradient flag, unchecks its box and enables tiling.
    QVERIFY(Settings::get_use_bg_image_flg());
    QVERIFY(!Settings::get_use_gradient_color_flg());
    QVERIFY(!ui().ckbUseGradientBgColor->isChecked());
    QVERIFY(ui().ckbUseTile->isEnabled());
    QVERIFY(!ui().btnCandiBg->isHidden());
    QCOMPARE(ui().btnCandiBg->text(), QString("背景图"));
    QVERIFY(ui().btnCandiBgColor0->isHidden() && ui().btnCandiBgColor1->isHidden());
    QVERIFY(ui().framCandidateWin->styleSheet().contains("border-image:url("));

    // Turning tiling on switches the preview from border-image to background-image.
    ui().ckbUseTile->click();
    QVERIFY(Settings::get_bg_image_tiled_flg());
    QVERIFY(ui().framCandidateWin->styleSheet().contains("background-image:url("));

    // Turning the picture off disables tiling and the preview falls back to a plain background
    // colour.
    ui().ckbUseBgImage->click();
    QVERIFY(!Settings::get_use_bg_image_flg());
    QVERIFY(!ui().ckbUseTile->isEnabled());
    QCOMPARE(ui().btnCandiBg->text(), QString("背景色"));
    QVERIFY(ui().framCandidateWin->styleSheet().contains("background-color:rgb("));

    // setValue emits valueChanged, which stores the radius and rebuilds the style sheet with 12px.
    ui().spbCornerRadian->setValue(12);
    QCOMPARE(Settings::get_radius(), 12);
    QVERIFY(ui().framCandidateWin->styleSheet().contains("border-radius:12px;"));

    // A cancelled colour dialog changes nothing.
    const QColor before = Settings::get_border_color();
    // Any QDialog is rejected, whatever the button opens, and the border colour must stay as it
    // was.
    ModalScript cancel([](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog)
            return false;
        dialog->reject();
        return true;
    });
    QTest::mouseClick(ui().btnCandiBorderColor, Qt::LeftButton);
    QVERIFY(cancel.done());
    QCOMPARE(Settings::get_border_color(), before);

    // An accepted one stores the colour and redraws the preview.
    ModalScript pick([](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog)
            return false;
        dialog->setCurrentColor(QColor(200, 100, 50));
        dialog->accept();
        return true;
    });
    QTest::mouseClick(ui().btnCandiBorderColor, Qt::LeftButton);
    QVERIFY(pick.done());
    QCOMPARE(Settings::get_border_color(), QColor(200, 100, 50));
    QVERIFY(ui().framCandidateWin->styleSheet().contains("border-color:rgb(200,100,50);"));
}

void TestSettingWin::skinChoice()
{
    // The follow entry comes first, then the installed skins in the order aqua, Blue, default,
    // which is not plain code-unit order.
    QCOMPARE(item_texts(ui().cmbSkinSelect), (QStringList{"跟随系统", "aqua", "Blue", "default"}));
    QCOMPARE(Settings::get_exist_skin(), (QStringList{"aqua", "Blue", "default"}));
    // A new user follows the desktop; one that says nothing shows "default".
    QCOMPARE(ui().cmbSkinSelect->currentText(), QString("跟随系统"));
    // Without a preview picture of its own the skin's toolbar pieces are
    // drawn: the extended toolbar at its size.
    QVERIFY(ui().labelToolbar->styleSheet().isEmpty());
    // The drawn preview must have the size ToolbarBg/size1 from the default skin's skin.ini.
    const QPixmap preview = ui().labelToolbar->pixmap(Qt::ReturnByValue);
    QVERIFY(!preview.isNull());
    const QSettings skinIni(tarnel_data_path("skin/default/skin.ini"), QSettings::IniFormat);
    QCOMPARE(preview.size(), skinIni.value("ToolbarBg/size1").toSize());

    // Blue has a toolbar.png, so the label shows it through border-image, and every
    // candidate-window control is disabled or hidden for this skin.
    choose_text(ui().cmbSkinSelect, "Blue");
    QCOMPARE(Settings::get_cur_skin_id(), QString("Blue"));
    QCOMPARE(ui().labelToolbar->styleSheet(),
             "border-image:url(" + tarnel_data_dir() + "/skin/Blue/toolbar.png);");
    for (QWidget *w : {(QWidget *)ui().spbCornerRadian, (QWidget *)ui().ckbUseGradientBgColor,
                       (QWidget *)ui().ckbUseBgImage, (QWidget *)ui().ckbUseTile})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    for (QWidget *w :
         {ui().btnCandiBg, ui().btnCandiBgColor0, ui().btnCandiBgColor1, ui().btnCandiBorderColor})
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    QVERIFY(ui().framCandidateWin->styleSheet().isEmpty());

    choose_text(ui().cmbSkinSelect, "default");
    QVERIFY(ui().labelToolbar->styleSheet().isEmpty());
    QVERIFY(ui().spbCornerRadian->isEnabled());
    QVERIFY(!ui().btnCandiBorderColor->isHidden());

    // Back to following the desktop, which stands for default here, the radius control is enabled
    // again.
    choose_text(ui().cmbSkinSelect, "跟随系统");
    QCOMPARE(Settings::get_cur_skin_id(), follow_desktop_skin_id());
    QVERIFY(ui().spbCornerRadian->isEnabled());
}

void TestSettingWin::tips()
{
    // ckbCodeRemind gets the tip whose escaped \n became a real line break, ckbWordThink gets the
    // later of the two lines sharing id 1003, and ckbSmartMark, with no line, gets an empty
    // string.
    QCOMPARE(m_win->tip_of(bound_control<QCheckBox>("ckbCodeRemind")),
             QString("first line\nsecond line"));
    QCOMPARE(m_win->tip_of(bound_control<QCheckBox>("ckbSpaceFullWhenCharHalf")),
             QString("an early tip"));
    QCOMPARE(m_win->tip_of(bound_control<QCheckBox>("ckbWordThink")),
             QString("the later line wins"));
    // The CRLF line is read without its carriage return, so the text is exactly "switch key".
    QCOMPARE(m_win->tip_of(ui().cmbSwitchCnEn), QString("switch key"));
    QCOMPARE(m_win->tip_of(bound_control<QCheckBox>("ckbSmartMark")), QString());

    QWidget *control = bound_control<QCheckBox>("ckbCodeRemind");
    const QPoint at = control->mapToGlobal(QPoint(5, 5));
    // A ToolTip help event shows tip_window with the control's tip at the pointer's global
    // position plus (10, 10).
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), at);
    QApplication::sendEvent(control, &help);
    QVERIFY(m_win->tip_window()->isVisible());
    QCOMPARE(m_win->tip_label()->text(), QString("first line\nsecond line"));
    QCOMPARE(m_win->tip_window()->pos(), at + QPoint(10, 10));
    QVERIFY(m_win->tip_window()->windowFlags() & Qt::FramelessWindowHint);

    // Leave on the control hides the tip window again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(control, &leave);
    QVERIFY(!m_win->tip_window()->isVisible());

    // A control without a tip shows nothing.
    QHelpEvent none(QEvent::ToolTip, QPoint(5, 5), at);
    QApplication::sendEvent(bound_control<QCheckBox>("ckbSmartMark"), &none);
    QVERIFY(!m_win->tip_window()->isVisible());
}

void TestSettingWin::missingTipFile()
{
    const QString path = tarnel_data_path("data/setting_tips.txt");
    // The file is renamed back right after the second window is constructed and before any check,
    // so later cases still read it.
    QVERIFY(QFile::rename(path, path + ".away"));
    // ignoreMessage also fails the case if no warning ending in "open failed!" is printed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("open failed!$"));
    SettingWin other;
    QVERIFY(QFile::rename(path + ".away", path));
    // A window built without the tips file has no tip for either control checked.
    QCOMPARE(other.tip_of(other.findChild<QCheckBox *>("ckbCodeRemind")), QString());
    QCOMPARE(other.tip_of(other.form().cmbSwitchCnEn), QString());
}

void TestSettingWin::customKeys_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("commEnabled");
    QTest::addColumn<QString>("shownComm");
    QTest::addColumn<QString>("shownShift");
    QTest::addColumn<QString>("typeComm");
    QTest::addColumn<QString>("typeShift");
    QTest::addColumn<bool>("confirm");
    // stored lists the key's four strings in the order charNormal, charShift, markNormal,
    // markShift.
    QTest::addColumn<QStringList>("stored"); // the key's four strings afterwards

    // Defaults of key 5: "？" on the soft keyboard, "%" with Shift on the
    // punctuation keyboard.
    QTest::newRow("punctuation digit key") << "自定义标点" << int(SYM_KEY_5) << false << ""
                                           << "%"
                                           << ""
                                           << "‰" << true << QStringList{"？", "", "", "‰"};
    // On the soft keyboard a typed space clears charNormal and "※" becomes charShift, while the
    // mark strings stay "" and "%".
    QTest::newRow("soft keyboard digit key, space is no symbol")
        << "定义软键盘" << int(SYM_KEY_5) << true << "？"
        << ""
        << " "
        << "※" << true << QStringList{"", "※", "", "%"};
    // Astral symbols are stored whole in both charNormal and charShift.
    QTest::newRow("soft keyboard, symbols outside the BMP")
        << "定义软键盘" << int(SYM_KEY_5) << true << "？"
        << ""
        << "𠀀"
        << "😀" << true << QStringList{"𠀀", "😀", "", "%"};
    // Cancel leaves all four strings at their defaults even though "x" and "y" were typed.
    QTest::newRow("cancel keeps the key") << "定义软键盘" << int(SYM_KEY_5) << true << "？"
                                          << ""
                                          << "x"
                                          << "y" << false << QStringList{"？", "", "", "%"};
}

void TestSettingWin::customKeys()
{
    QFETCH(QString, page);
    QFETCH(int, key);
    QFETCH(bool, commEnabled);
    QFETCH(QString, shownComm);
    QFETCH(QString, shownShift);
    QFETCH(QString, typeComm);
    QFETCH(QString, typeShift);
    QFETCH(bool, confirm);
    QFETCH(QStringList, stored);

    select_page(page);
    KeyPad *keyboard =
        page == "定义软键盘" ? m_win->custom_char_keyboard() : m_win->custom_mark_keyboard();
    // sawEnabled starts opposite to the expected value, so the check fails if the callback never
    // runs.
    bool sawEnabled = !commEnabled;
    QString sawComm, sawShift, sawName;
    // The callback receives the dialog's form while it is modal; a disabled normal field is left
    // untouched and only the Shift field is retyped.
    edit_custom_key(keyboard, SymbolKeyIdx(key), [&](const Ui_CustomKeyDialog &d) {
        sawEnabled = d.ledtComm->isEnabled();
        sawComm = d.ledtComm->text();
        sawShift = d.ledtShift->text();
        sawName = d.labelKeyName->text();
        if (d.ledtComm->isEnabled()) {
            d.ledtComm->clear();
            type_text(d.ledtComm, typeComm);
        }
        d.ledtShift->clear();
        type_text(d.ledtShift, typeShift);
        QTest::mouseClick(confirm ? d.btnOk : d.btnCancle, Qt::LeftButton);
    });
    QCOMPARE(sawName, QString("5"));
    QCOMPARE(sawEnabled, commEnabled);
    QCOMPARE(sawComm, shownComm);
    QCOMPARE(sawShift, shownShift);

    // After the dialog the working copy holds the new strings, and the key face shows the char
    // pair on the soft page and the mark pair on the punctuation page.
    const CustomKeyValue v = Settings::get_custom_key_info(SymbolKeyIdx(key));
    QCOMPARE((QStringList{v.charNormal, v.charShift, v.markNormal, v.markShift}), stored);
    KeyButton *face = keyboard->key(key);
    const bool soft = page == "定义软键盘";
    QCOMPARE(face->normal_symbol(), soft ? v.charNormal : v.markNormal);
    QCOMPARE(face->shift_symbol(), soft ? v.charShift : v.markShift);
    // Nothing is committed before OK.
    QCOMPARE(Settings::get_custom_key_info_(SymbolKeyIdx(key)).charNormal, QString("？"));
}

void TestSettingWin::cancelKeepsEdits()
{
    // The file is read before any edit, so Cancel can be shown to leave config.ini byte for byte
    // the same.
    const QByteArray before = testenv::read_file(config_ini_path());
    const int committed = Settings::get_candidate_word_count();
    // The window is moved off home_position first, so Cancel's return to it can be seen.
    m_win->move(m_win->home_position() + QPoint(40, 30));
    bound_control<QSpinBox>("spbCandiItemNum")->setValue(committed + 2);
    QTest::mouseClick(ui().btnCancel, Qt::LeftButton);

    QVERIFY(!m_win->isVisible());
    QCOMPARE(m_win->pos(), m_win->home_position());
    QCOMPARE(testenv::read_file(config_ini_path()), before);
    // The rest of the panel sees the edit until the window opens again.
    QCOMPARE(Settings::get_candidate_word_count(), committed + 2);

    // Reopening discards the uncommitted edit, restoring the count in both Settings and the spin
    // box.
    m_win->slot_open_win();
    QCOMPARE(Settings::get_candidate_word_count(), committed);
    QCOMPARE(bound_control<QSpinBox>("spbCandiItemNum")->value(), committed);

    // Close behaves like Cancel.
    bound_control<QCheckBox>("ckbWordThink")->click();
    // ckbWordThink was toggled before Close, yet the file still equals the snapshot taken at the
    // start.
    QTest::mouseClick(ui().btnClose, Qt::LeftButton);
    QVERIFY(!m_win->isVisible());
    QCOMPARE(testenv::read_file(config_ini_path()), before);
}

void TestSettingWin::frame()
{
    // Activation is observed as a change from another window: hiding and
    // showing a window without a window manager leaves the X focus alone.
    QWidget other;
    // A second window at the origin takes activation away from m_win, so each activate() call
    // produces a real change.
    other.setGeometry(0, 0, 100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(QTest::qWaitForWindowExposed(m_win));
    QVERIFY(activate(&other));
    QVERIFY(activate(m_win));
    // QTRY_ waits for the active title colours, since activation arrives through the window
    // system.
    QTRY_COMPARE(ui().labelSetting->styleSheet(),
                 QString("color: rgb(255, 255, 255);background-color: rgb(10, 120, 203);"));
    // Active, the close button shows close1.png; Enter swaps in close2.png and Leave restores
    // close1.png.
    QCOMPARE(ui().btnClose->styleSheet(),
             QString("border-image: url(:/image/setting/close1.png);"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(ui().btnClose, &enter);
    QCOMPARE(ui().btnClose->styleSheet(),
             QString("border-image: url(:/image/setting/close2.png);"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(ui().btnClose, &leave);
    QCOMPARE(ui().btnClose->styleSheet(),
             QString("border-image: url(:/image/setting/close1.png);"));

    QVERIFY(activate(&other));
    // Inactive, the title shows black text on grey and the close button shows close0.png.
    QTRY_COMPARE(ui().labelSetting->styleSheet(),
                 QString("color: rgb(0, 0, 0);background-color: rgb(200, 200, 200);"));
    QCOMPARE(ui().btnClose->styleSheet(),
             QString("border-image: url(:/image/setting/close0.png);"));
    other.hide();

    // Dragging on the background moves the window by the pointer's travel.
    const QPoint start = m_win->pos();
    // The press is at local (300, 520) on the window's background; the move keeps the same local
    // point but travels (-25, 15) globally, so the window must follow the global positions.
    const QPoint local(300, 520);
    const QPoint grab = m_win->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, grab, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(m_win, &press);
    QMouseEvent move(QEvent::MouseMove, local, grab + QPoint(-25, 15), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_win, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local, grab + QPoint(-25, 15), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_win, &release);
    QCOMPARE(m_win->pos(), start + QPoint(-25, 15));
}

void TestSettingWin::helpButton()
{
    // With a browser present, the help page's plain local path plus a newline is the argument
    // line, with no fragment.
    BrowserStandIn browser(true);
    QTest::mouseClick(ui().btnHelp, Qt::LeftButton);
    QCOMPARE(browser.arguments(), tarnel_data_path("help/help.html").toUtf8() + "\n");
}

void TestSettingWin::helpWithoutBrowser_data()
{
    QTest::addColumn<QString>("page"); // the list entry to choose, empty: the help button
    QTest::newRow("help button") << QString();
    QTest::newRow("feedback") << QStringLiteral("问题反馈");
}
void TestSettingWin::helpWithoutBrowser()
{
    // The desktop's handler gets the page itself: a URL with a fragment is
    // taken for a file name by xdg-open.
    QFETCH(QString, page);
    // With BrowserStandIn(false), both the help button and the feedback entry must give the
    // desktop handler the same page URL, without the #feedback fragment.
    BrowserStandIn none(false);
    if (page.isEmpty())
        QTest::mouseClick(ui().btnHelp, Qt::LeftButton);
    else
        select_page(page);
    QCOMPARE(none.desktop_urls(),
             QList<QUrl>{QUrl::fromLocalFile(tarnel_data_path("help/help.html"))});
}

void TestSettingWin::feedbackSectionIsShipped()
{
    // The anchor the feedback entry opens exists in the page that is shipped,
    // and says what a report needs: the log file and the version string.
    const QString page = QString::fromUtf8(
        testenv::read_file(testenv::build_dir() + "/generated/skel/help/help.html"));
    // The section runs from its opening tag to the next </section>, so the checks below look only
    // inside it.
    const int start = page.indexOf(QStringLiteral("<section id=\"feedback\">"));
    QVERIFY(start >= 0);
    const QString section = page.mid(start, page.indexOf("</section>", start) - start);
    QVERIFY(section.contains(QStringLiteral("<h2>问题反馈</h2>")));
    QVERIFY(section.contains(QStringLiteral("<code>~/.local/tarnel/log.txt</code>")));
    QVERIFY(section.contains(QStringLiteral("版本信息")));
    // The page also links to the anchor under the same heading text.
    QVERIFY(page.contains(QStringLiteral("<a href=\"#feedback\">问题反馈</a>")));
}

void TestSettingWin::everyFormSlotIsConnectedOnce()
{
    // Each on_<control>_<signal> slot must hear its control: wired by hand,
    // a slot left out would silently do nothing.
    const QMetaObject *mo = m_win->metaObject();
    int slotCount = 0;
    // Starting at methodOffset skips methods inherited from base classes, so only SettingWin's own
    // on_ slots are counted.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod slot = mo->method(i);
        const QByteArray name = slot.name();
        if (!name.startsWith("on_"))
            continue;
        ++slotCount;
        // The control name lies between "on_" and the last underscore, so on_btnOk_clicked gives
        // control btnOk and signal clicked; the signal name is taken to contain no underscore.
        const int cut = name.lastIndexOf('_');
        const QString control = QString::fromLatin1(name.mid(3, cut - 3));
        const QByteArray signalName = name.mid(cut + 1);
        QObject *sender = m_win->findChild<QObject *>(control);
        QVERIFY2(sender, name.constData());
        // The count sums every non-cloned overload with that signal name, so a slot connected to
        // two overloads also counts 2.
        int receivers = 0;
        const QMetaObject *smo = sender->metaObject();
        for (int j = 0; j < smo->methodCount(); ++j) {
            const QMetaMethod signal = smo->method(j);
            // A default argument makes a clone that shares the original's
            // receivers: count each signal once.
            if (signal.methodType() == QMetaMethod::Signal && signal.name() == signalName &&
                !(signal.attributes() & QMetaMethod::Cloned))
                receivers += ReceiverCount::of(sender, signal);
        }
        // 0 means the slot is never reached, and 2 means it runs twice for one change.
        QVERIFY2(receivers == 1, qPrintable(name + ": " + QByteArray::number(receivers)));
    }
    QVERIFY(slotCount > 0); // the walk found the form's slots at all
}

// The signal a bound control's setter hears, by the kind of control.
static const char *change_signal(ControlKind kind)
{
    // Kinds not listed, CustomKey among them, fall through to clicked.
    switch (kind) {
    case ControlKind::Check:
        return "toggled";
    case ControlKind::Spin:
        return "valueChanged";
    // Combos are watched on activated, which user choices emit and programmatic index changes do
    // not.
    case ControlKind::ComboIndex:
    case ControlKind::ComboText:
        return "activated";
    case ControlKind::LineText:
        return "textChanged";
    default:
        return "clicked";
    }
}

// Counts receivers the same way as everyFormSlotIsConnectedOnce: every non-cloned signal of that
// name on the sender, summed.
static int receivers_of(QObject *sender, const QByteArray &signalName)
{
    int receivers = 0;
    const QMetaObject *smo = sender->metaObject();
    for (int j = 0; j < smo->methodCount(); ++j) {
        const QMetaMethod signal = smo->method(j);
        if (signal.methodType() == QMetaMethod::Signal && signal.name() == signalName &&
            !(signal.attributes() & QMetaMethod::Cloned))
            receivers += ReceiverCount::of(sender, signal);
    }
    return receivers;
}

void TestSettingWin::everyBoundControlIsConnectedOnce()
{
    // A binding with a setter must reach it exactly once; a control with a
    // dedicated slot must not also be bound (it would set twice).
    int bound = 0;
    for (const SettingBinding &b : SettingWin::bindings()) {
        // Bindings with no set function are not checked, since the loop looks only at what a
        // setter hears.
        if (!b.set)
            continue;
        ++bound;
        QObject *control = m_win->findChild<QObject *>(QLatin1String(b.control));
        QVERIFY2(control, b.control);
        // The signal depends on the binding's kind; exactly one receiver means the setter alone
        // hears it, and an on_ slot on the same signal would raise the count to 2.
        const int receivers = receivers_of(control, change_signal(b.kind));
        QVERIFY2(receivers == 1,
                 qPrintable(QString::fromLatin1(b.control) + ": " + QString::number(receivers)));
    }
    // Guards against a walk that found no bindings with setters at all.
    QVERIFY(bound > 0);
}

// The binding table and the independent list of controls name the same
// controls: a control added to the window without a binding, or a binding
// the list does not check, fails here.
void TestSettingWin::bindingsNameEveryControl()
{
    QSet<QString> bound;
    for (const SettingBinding &b : SettingWin::bindings())
        bound << QString::fromLatin1(b.control);
    QSet<QString> listed;
    for (const settingcontrols::Row &r : settingcontrols::rows())
        listed << r.control;
    // The two set differences must both be empty; sorting gives a failure a stable list of the
    // stray names.
    QVERIFY(!bound.isEmpty());
    QStringList onlyBound = (bound - listed).values();
    QStringList onlyListed = (listed - bound).values();
    onlyBound.sort();
    onlyListed.sort();
    QCOMPARE(onlyBound, QStringList());
    QCOMPARE(onlyListed, QStringList());
    // Every binding except CustomKey ones must name a widget that exists in the window; CustomKey
    // bindings are not looked up as widgets.
    for (const SettingBinding &b : SettingWin::bindings()) {
        if (b.kind != ControlKind::CustomKey)
            QVERIFY2(m_win->findChild<QWidget *>(QLatin1String(b.control)), b.control);
    }
}

// The rows of settingcontrols.h that check the controls of the binding
// table, walked in table order (each control once): a new binding is driven
// by these tests as soon as the list has a row for it.
static QVector<int> rows_of_bound_controls()
{
    // For each binding in table order, every row naming its control is picked, so a control with
    // several rows yields several indices, while seen keeps a control bound twice from being
    // walked twice.
    const QVector<settingcontrols::Row> rows = settingcontrols::rows();
    QVector<int> picked;
    QSet<QString> seen;
    for (const SettingBinding &b : SettingWin::bindings()) {
        const QString control = QString::fromLatin1(b.control);
        if (seen.contains(control))
            continue;
        seen << control;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].control == control)
                picked << i;
    }
    return picked;
}

void TestSettingWin::roundTrip()
{
    // A snapshot of config.ini taken before any edit, compared with the file after OK.
    const QMap<QString, QVariant> before = ini_values();
    // The .bak files are removed first, so their presence after OK shows this save rewrote fcitx's
    // files.
    for (const char *name : {"config.bak", "conf/fcitx-clipboard.config.bak"})
        QFile::remove(fcitx_dir() + "/" + QString::fromLatin1(name));

    // Common, advanced, others.
    const bool wordThink = !bound_control<QCheckBox>("ckbWordThink")->isChecked();
    bound_control<QCheckBox>("ckbWordThink")->click();
    select_page("高级选项");
    choose(bound_control<QComboBox>("ckbAutoWordGroup"), 2);
    select_page("其他设置");
    bound_control<QLineEdit>("ledtAutoToEnStr")->clear();
    type_text(bound_control<QLineEdit>("ledtAutoToEnStr"), "www abc");

    // Shortcuts: a switch key that clashes with nothing.
    select_page("设置快捷键");
    // The new switch key always differs from the current one: right Ctrl unless it is already set,
    // then left Shift; the next check keeps the recode key off both Ctrl and Shift pairs, so no
    // prompt appears.
    const int cnEn = Settings::get_ceSwitchShortcutkey_shortcutkey() == KEY_RIGHT_CTRL
                         ? int(KEY_LEFT_SHIFT)
                         : int(KEY_RIGHT_CTRL);
    QVERIFY(Settings::get_recode_select_key() != RCODE_LCTRL_RCTRL &&
            Settings::get_recode_select_key() != RCODE_LSHIFT_RSHIFT);
    choose(ui().cmbSwitchCnEn, cnEn);

    // The interface pages are in the all-pages mode.
    QTest::mouseClick(ui().btnSettingOption, Qt::LeftButton);
    select_page("界面设置");
    // Transparency rises by 30 from its current value, and the count alternates between 7 and 8,
    // so both always differ from their start.
    const int transparency = Settings::get_toolbar_transparency() + 30;
    bound_control<QSpinBox>("spbToolbarTransparency")->setValue(transparency);
    select_page("候选窗界面");
    const int count = Settings::get_candidate_word_count() == 7 ? 8 : 7;
    bound_control<QSpinBox>("spbCandiItemNum")->setValue(count);
    select_page("候选窗选项");
    const bool opPrompt = !bound_control<QCheckBox>("ckbDispOpPrompt")->isChecked();
    bound_control<QCheckBox>("ckbDispOpPrompt")->click();

    // One key on each picker, through the dialog.
    select_page("定义软键盘");
    // Key A on the soft keyboard gets ★ and ☆, and the comma on the punctuation keyboard gets ¿,
    // through the same dialog a user sees.
    edit_custom_key(m_win->custom_char_keyboard(), SYM_KEY_A, [](const Ui_CustomKeyDialog &d) {
        d.ledtComm->clear();
        type_text(d.ledtComm, "★");
        d.ledtShift->clear();
        type_text(d.ledtShift, "☆");
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
    });
    select_page("自定义标点");
    edit_custom_key(m_win->custom_mark_keyboard(), SYM_KEY_COMMA, [](const Ui_CustomKeyDialog &d) {
        d.ledtComm->clear();
        type_text(d.ledtComm, "¿");
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
    });

    // Exactly one notification goes to fcitx for one OK.
    QSignalSpy toFcitx(&g_settings, &Settings::signal_setting_data_changed_to_fcitx);
    QTest::mouseClick(ui().btnOk, Qt::LeftButton);
    QVERIFY(!m_win->isVisible());
    QCOMPARE(m_win->pos(), m_win->home_position());
    QCOMPARE(toFcitx.count(), 1);

    // config.ini holds exactly these changes.
    const QMap<QString, QVariant> after = ini_values();
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            changed << it.key();
    }
    changed.sort();
    QCOMPARE(changed,
             (QStringList{"Advanced/autoWordGroupOpt", "CandidateWinOptions/showOpRemindInfo",
                          "CandidateWinUi/candiWordCount", "Common/wordThink",
                          "CoustomChar/valueList", "CoustomMark/valueList", "Others/autoToEnStr",
                          "ShortcutKey/cnEnSwitch", "Ui/toolbarTransparency"}));
    // Values whose exact result the case knows are read back from the file.
    QCOMPARE(after.value("Advanced/autoWordGroupOpt").toInt(), 2);
    QCOMPARE(after.value("Others/autoToEnStr").toString(), QString("www abc"));
    QCOMPARE(after.value("Ui/toolbarTransparency").toInt(), transparency);
    QCOMPARE(after.value("CandidateWinUi/candiWordCount").toInt(), count);

    // fcitx's files were rewritten, the main one with the new switch key.
    QVERIFY(QFile::exists(fcitx_dir() + "/config.bak"));
    QVERIFY(QFile::exists(fcitx_dir() + "/conf/fcitx-clipboard.config.bak"));
    // The expected trigger line is built by fcitxconfig::trigger_key_value from the chosen switch
    // key, the same function that gives the line's format.
    const QByteArray trigger =
        "TriggerKey=" + fcitxconfig::trigger_key_value(CnEnSwitchShortcutKey(cnEn));
    QVERIFY(testenv::read_file(fcitx_dir() + "/config").split('\n').contains(trigger));

    // Read back from the file and reopened, every page shows the saved values.
    Settings::load_all_setting_data_from_file();
    m_win->slot_open_win();
    QCOMPARE(bound_control<QCheckBox>("ckbWordThink")->isChecked(), wordThink);
    QCOMPARE(bound_control<QComboBox>("ckbAutoWordGroup")->currentIndex(), 2);
    QCOMPARE(bound_control<QLineEdit>("ledtAutoToEnStr")->text(), QString("www abc"));
    QCOMPARE(ui().cmbSwitchCnEn->currentIndex(), cnEn);
    QCOMPARE(bound_control<QSpinBox>("spbToolbarTransparency")->value(), transparency);
    QCOMPARE(bound_control<QSpinBox>("spbCandiItemNum")->value(), count);
    QCOMPARE(bound_control<QCheckBox>("ckbDispOpPrompt")->isChecked(), opPrompt);
    select_page("定义软键盘");
    QCOMPARE(m_win->custom_char_keyboard()->key(SYM_KEY_A)->normal_symbol(), QString("★"));
    QCOMPARE(m_win->custom_char_keyboard()->key(SYM_KEY_A)->shift_symbol(), QString("☆"));
    select_page("自定义标点");
    QCOMPARE(m_win->custom_mark_keyboard()->key(SYM_KEY_COMMA)->normal_symbol(), QString("¿"));
}

void TestSettingWin::controlReachesConfig_data()
{
    QTest::addColumn<int>("row");
    const QVector<settingcontrols::Row> rows = settingcontrols::rows();
    // One data row per picked row, named after it, so a failing control shows its name.
    for (const int i : rows_of_bound_controls())
        QTest::newRow(qPrintable(rows[i].name)) << i;
}

// Every control: set as a user sets it, then OK; config.ini changes in the
// control's keys and nowhere else.
void TestSettingWin::controlReachesConfig()
{
    QFETCH(int, row);
    const Row r = settingcontrols::rows().at(row);
    // The window is opened on the row's preset first, so the snapshot below already includes it
    // and only set_control's effect is left to show up.
    open_with(r.preset);
    const QMap<QString, QVariant> before = ini_values();
    // For all but button rows the target value must differ from what the control shows, or setting
    // it would change nothing and the case would prove nothing.
    if (r.kind != Kind::Button)
        QVERIFY2(!shows_value(shown_value(r), r.value), "the row's value is the default");

    set_control(r);
    // set_control reports failures through QTest; returning here keeps OK from saving a half-set
    // state.
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(ui().btnOk, Qt::LeftButton);
    QVERIFY(!m_win->isVisible());

    const QMap<QString, QVariant> after = ini_values();
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // Values are compared through ini_text, so a value and its text form that write the same
        // line count as unchanged.
        if (ini_text(before.value(it.key())) != ini_text(it.value()))
            changed << it.key();
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            changed << it.key();
    }
    // Only Both and Written rows expect changes, and only in the row's own keys; any other row
    // expects config.ini untouched.
    const bool written = r.way == Way::Both || r.way == Way::Written;
    QStringList expected = written ? r.file.keys() : QStringList();
    changed.sort();
    expected.sort();
    QCOMPARE(changed, expected);
    for (const QString &key : expected) {
        QString want = ini_text(r.file.value(key));
        // For a custom key the expected list is the previous list with only the symbols at r.index
        // replaced.
        if (r.kind == Kind::CustomKey)
            want = with_key_symbols(before.value(key).toString(), r.index,
                                    r.file.value(key).toStringList());
        QCOMPARE(ini_text(after.value(key)), want);
    }
}

void TestSettingWin::configReachesControl_data()
{
    QTest::addColumn<int>("row");
    const QVector<settingcontrols::Row> rows = settingcontrols::rows();
    for (const int i : rows_of_bound_controls()) {
        // Written-only rows are left out, since they have no shown value to read back.
        if (rows[i].way == Way::Both || rows[i].way == Way::Shown)
            QTest::newRow(qPrintable(rows[i].name)) << i;
    }
}

// Every stored value: written into config.ini, the window opened on it
// shows it in its control.
void TestSettingWin::configReachesControl()
{
    QFETCH(int, row);
    const Row r = settingcontrols::rows().at(row);
    // values holds the preset plus the row's file keys; custom key lists start from the default
    // list with the key's symbols put in.
    QVariantMap values = r.preset;
    const QMap<QString, QVariant> defaults = ini_values();
    for (auto it = r.file.begin(); it != r.file.end(); ++it) {
        values.insert(it.key(), r.kind == Kind::CustomKey
                                    ? QVariant(with_key_symbols(defaults.value(it.key()).toString(),
                                                                r.index, it.value().toStringList()))
                                    : it.value());
    }
    // A key that no save writes stays in the file after the test.
    auto forget = qScopeGuard([&] {
        // Rows whose way is not Shown leave config.ini as it is when the guard runs.
        if (r.way != Way::Shown)
            return;
        QSettings ini(config_ini_path(), QSettings::IniFormat);
        for (const QString &key : r.file.keys())
            ini.remove(key);
    });
    open_with(r.preset);
    // The first opening, on the preset alone, must not show the value yet, so the second opening
    // proves that config.ini carried it.
    QVERIFY2(!shows_value(shown_value(r), r.value), "shown before config.ini holds it");
    open_with(values);
    const QVariant shown = shown_value(r);
    // On failure the message gives both the shown value and the stored one as ini text.
    QVERIFY2(shows_value(shown, r.value), qPrintable(QStringLiteral("shows %1, config.ini holds %2")
                                                         .arg(ini_text(shown), ini_text(r.value))));
}

// QTEST_MAIN creates the application object and runs the slots in declaration order, wiring checks
// first.
QTEST_MAIN(TestSettingWin)
#include "tst_settingwin.moc"
