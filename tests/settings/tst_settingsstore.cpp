// The settings store against real config.ini files in the test's HOME: the
// first start, the round trip of every field, the values of missing keys,
// the marks and signals of the full save, the single-key writers and damaged
// files.
#include "settingsprobe.h"
#include "testenv.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The values settings_snapshot is expected to hold after a first start, a restore of defaults or a
// file too large to read, keyed by the snapshot's field names; snapshot_difference compares a live
// snapshot against it, and absent_values and with_unsaved_cleared both start from it.
QVariantMap restore_values()
{
    QVariantMap m;
    m["codeRemind"] = true;
    m["spaceFullWhenCharHalf"] = false;
    m["wordThink"] = false;
    m["smartMark"] = true;
    m["remindExistWord"] = false;
    m["alertWhenEmptyCode"] = true;
    m["useAudioFile"] = true;
    m["autoAdjustFreq"] = false;
    m["shiftCommitChar"] = true;
    m["inputStatistic"] = false;
    m["typeEffect"] = false;
    m["recodeCalib"] = false;
    m["autoWordGroupOpt"] = 1;
    // One string of space-separated prefixes, not a list; the damaged-file row with commas shows
    // such a value read back unsplit.
    m["autoToEnStr"] = "www. ftp: http mail. bbs.";
    m["autoToHalfMark"] = ".";
    m["autoToHalfMarkFlg"] = false;
    // The skin id that follows the desktop; absent_values keeps it too, because a file without
    // Ui/curSkinId reads as this id rather than as an empty one.
    m["curSkinId"] = "follow/desktop";
    m["toolbarAutoLocate"] = false;
    m["toolbarAutoExpand"] = false;
    m["uiAudioEffect"] = false;
    m["showRealtimeHelp"] = true;
    m["hideToolbar"] = false;
    m["toolbarTransparency"] = 0;
    // Enumerations sit in the snapshot as plain ints, so the QVariant comparison sees int against
    // int.
    m["candiWinDispMode"] = int(CANDIWIN_FOLLOW_FRAMEWORK);
    // The snapshot holds the separator as a character code, while the file holds the character
    // itself: first_start_writes_complete_file reads it back with toChar() as '.'.
    m["separateChar"] = int('.');
    m["useGradientColor"] = false;
    m["useBgImage"] = false;
    m["enableTiled"] = false;
    m["radius"] = 5;
    m["transparency"] = 0;
    m["candiWordCount"] = 5;
    m["candiCharCount"] = 9;
    // The snapshot writes a font as family, a bar and the point size; the file form is "Ubuntu
    // 14", with the last space before the size, as the check on candiTextFont shows.
    m["candiTextFont"] = "Ubuntu|14";
    // Colours are compared as hex text with alpha first, so "ff" here means opaque; borderColor
    // below matches the file's QColor("#a4c1e2"), which is opaque as well.
    m["bgColor"] = "#ffffffff";
    m["gradientColor0"] = "#ffffffff";
    m["gradientColor1"] = "#ffffffff";
    m["borderColor"] = "#ffa4c1e2";
    m["bgImage"] = "";
    m["candiWordTextColor"] = "#ff5f5b52";
    m["candiPromptTextColor"] = "#ff5f5b52";
    // The two recode keys are held by name and the select mode by number, so a row of each kind is
    // compared in its own form.
    m["recodeSelectKey"] = 1;
    m["secondRecodeKey"] = "KEY_SEMICOLON";
    m["thirdRecodeKey"] = "KEY_QUOTE";
    m["candiPageKey"] = 0;
    m["prevPageKey"] = "KEY_DASH";
    m["nextPageKey"] = "KEY_EQUAL";
    m["cursorFollow"] = true;
    m["hideCandiWin"] = false;
    m["showOpRemindInfo"] = true;
    m["shiftSelectRecode"] = false;
    // One stored code per custom shortcut function, in CustomShortcutFunction order; the loop
    // below indexes it by f, so it needs at least CUSTOM_SHORTCUT_FUNCTION_COUNT entries.
    const int ctrlKeys[] = {18, 20, 21, 3, 46, 13, 43, 7, 8, 11, 0, 4, 2};
    // The snapshot names each function's entry with get_customShortcutFunction_key, so the
    // expected map and the live snapshot use the same names.
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f)
        m[Settings::get_customShortcutFunction_key(CustomShortcutFunction(f))] = ctrlKeys[f];
    // These four are held as ints in the snapshot, not in the file's text form: tempPinyin is 5
    // here while the first start writes "96" to the file.
    m["tempEnglish"] = 0;
    m["shortcutInput"] = 0;
    m["tempPinyin"] = 5;
    m["cnEnSwitch"] = 3;
    m["disableFullHalfSwitch"] = false;
    m["disableAllShortcutKey"] = false;
    // The default symbols: one soft-keyboard symbol per key, punctuation on
    // the Shift layer of the digits and on the eleven punctuation keys.
    const QString soft = QStringLiteral(
        "ˉ，、；：？！…—•〔（【〈“〉《》∶「」『［）＂＇‘”〕々‖】’〗～〖。ˇ¨`|\"』.］中国");
    // Shift-layer marks for the ten digit keys, keys 0 to 9, in key order.
    const QStringList digitShift = {"）", "！", "·", "#", "￥", "%", "…", "—", "*", "（"};
    // Normal and Shift marks for the last eleven keys, 36 to 46; since punct[k - 36] is read for
    // every k from 36 up, SYMBOL_KEY_COUNT can be at most 47 here, which fits the 94 strings, two
    // per key, that the first-start check counts in the Char list.
    const QStringList punct[11] = {{"`", "~"}, {"－", "—"},  {"＝", "+"},  {"[", "{"},
                                   {"]", "}"}, {"、", "｜"}, {"；", "："}, {"’", ""},
                                   {"，", ""}, {"。", ""},   {"、", "？"}};
    // Builds the four symbols of each key; the snapshot entry "keyNN" holds them as a list whose
    // first slot is the Char list's normal symbol, as the short-symbol-list row shows: "a b c"
    // fills key00's two Char slots and key01's first slot.
    for (int k = 0; k < SYMBOL_KEY_COUNT; ++k) {
        // Every key starts with its soft-keyboard symbol and three empty slots; the soft string
        // must therefore hold at least SYMBOL_KEY_COUNT characters, one per key, each a single
        // UTF-16 unit, since at(k) takes one.
        QStringList v{QString(soft.at(k)), "", "", ""};
        // Only the digit keys get a Shift mark from digitShift; for key 3 that is "#".
        if (k < 10)
            v[3] = digitShift[k];
        // The punctuation keys overwrite both mark slots; an empty second entry, as for key 44
        // ("，", ""), leaves the Shift mark empty.
        if (k >= 36) {
            v[2] = punct[k - 36][0];
            v[3] = punct[k - 36][1];
        }
        // The key number is padded to two digits: k = 5 gives "key05", and k = 36 gives "key36".
        m[QStringLiteral("key%1").arg(k, 2, 10, QLatin1Char('0'))] = v;
    }
    // The lexicon name; the file also holds the two table paths derived from it, which the
    // snapshot does not carry.
    m["curUsedLexicon"] = "default";
    m["enterClear"] = true;
    m["showAllGroup"] = false;
    return m;
}

// What a start with an existing file keeps in the fields that are never
// stored: nothing.
QVariantMap with_unsaved_cleared(QVariantMap m)
{
    // None of these five appears among the keys a first start writes, so after a reload they read
    // as false or empty whatever the working copy held; round_trip passes both sides of its
    // comparison through here.
    m["useAudioFile"] = false;
    m["inputStatistic"] = false;
    m["toolbarAutoLocate"] = false;
    // Unlike the other four, this one is non-empty in restore_values ("."), so the clearing is
    // what makes a restored copy and a reloaded one agree.
    m["autoToHalfMark"] = "";
    m["showAllGroup"] = false;
    return m;
}

// The values a loaded file without a given key leaves: each restore value is blanked by its type,
// and the lines after the loop put back the fields that read as something else when missing. For
// example, codeRemind goes from true to false, radius from 5 to 0, and candiWordCount from 5 to 0
// and then back to 5.
QVariantMap absent_values()
{
    QVariantMap m = restore_values();
    for (auto it = m.begin(); it != m.end(); ++it) {
        // Colours and the font are strings in the snapshot, so the loop empties them too before
        // the assignments below replace them.
        if (it.value().type() == QVariant::Bool)
            it.value() = false;
        else if (it.value().type() == QVariant::Int)
            it.value() = 0;
        else if (it.value().type() == QVariant::String)
            it.value() = "";
        else if (it.value().type() == QVariant::StringList)
            it.value() = QStringList{"", "", "", ""};
    }
    // A missing colour reads as "invalid" rather than as empty, the same text the damaged-file
    // rows expect for a colour that cannot be decoded.
    for (const char *c : {"bgColor", "gradientColor0", "gradientColor1", "borderColor",
                          "candiWordTextColor", "candiPromptTextColor"})
        m[c] = "invalid";
    // These five keep their restore value when the key is missing; the damaged-file rows agree for
    // two of them, where text for candiWordCount gives 5 and recodeSelectKey=9 gives 1.
    m["curSkinId"] = "follow/desktop";
    m["candiWordCount"] = 5;
    m["recodeSelectKey"] = 1;
    m["curUsedLexicon"] = "default";
    m["enterClear"] = true;
    // A missing font leaves the font the process had.
    m["candiTextFont"] = QFont().family() + "|" + QString::number(QFont().pointSize());
    // The five fields cleared by with_unsaved_cleared are not adjusted here: the loop has already
    // made them false or empty.
    return m;
}

// A pen whose dash count Qt's stream reader takes as it comes: decoding it
// crashes inside Qt (or throws std::bad_alloc under a sanitizer).
const QByteArray kDamagedPen = "@Variant(\\0\\0\\0" + QByteArray(38, 'M') + ")";

// Writes the bytes as given, with no file-time change; a failing QVERIFY returns from this helper
// only, so the calling test goes on and the failure is still recorded.
void write_config(const QByteArray &text)
{
    QVERIFY(testenv::write_file(config_ini(), text));
}

// Opens config.ini in INI form with a new QSettings object for each call and reads the text as
// UTF-8, so names such as "深色 skin" and the symbol lists compare as written; the result is invalid
// when the key is missing.
QVariant ini_value(const QString &key)
{
    // The path is taken from config_ini() on each call, so a test that writes the file by hand and
    // then reads a key sees the same file the store uses.
    QSettings ini(config_ini(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    return ini.value(key);
}

// The files of fcitx that the panel rewrites.
const QStringList kFcitxFiles = {"config", "conf/fcitx-chttrans.config",
                                 "conf/fcitx-clipboard.config", "conf/fcitx-quickphrase.config"};

// Splitting on '\n' yields whole lines, so contains("TriggerKey=") matches only a line with an
// empty value and not "TriggerKey=SHIFT_LSHIFT SHIFT_RSHIFT".
QList<QByteArray> fcitx_lines(const char *rel)
{
    return testenv::read_file(fcitx_dir() + "/" + rel).split('\n');
}

} // namespace

// The store tests run in order within one process against the shared g_settings store; init clears
// both directories and the probe before each test, so every test starts as a first start unless it
// writes a file first.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test; init below resets the store's state but does not call this
    // again.
    void initTestCase() { Settings::init_const_data_member(); }

    // Runs before every test and before every data row, so rows of one data-driven test do not see
    // each other's files.
    void init()
    {
        // The whole directory holding config.ini is removed, not just the file, so a
        // config.ini.broken left by one test cannot satisfy or break the checks of the next.
        QDir(QFileInfo(config_ini()).absolutePath()).removeRecursively();
        QDir(fcitx_dir()).removeRecursively();
        // Clears the store's fields and marks through the probe, so a value set by an earlier test
        // cannot pass for one read from the file.
        SettingsProbe::reset_all();
    }

    // With no config.ini at all, a load must create one holding every stored key at its default
    // value, raise no mark, and bring fcitx's own files in line with those defaults.
    void first_start_writes_complete_file()
    {
        // fcitx's files come from a fixture so that the rewrites checked at the end have a
        // starting text to change.
        QVERIFY(testenv::copy_fixture("fcitx4-config", fcitx_dir(), kFcitxFiles));
        Settings::load_all_setting_data_from_file();

        QVERIFY(QFileInfo::exists(config_ini()));
        // snapshot_difference returns an empty string when the snapshot matches the expected map,
        // so a mismatch prints its description as the failure message.
        QCOMPARE(snapshot_difference(settings_snapshot(), restore_values()), QString());
        // A load is not a user change: with both marks down, a following full save would write
        // nothing and emit no signal.
        QVERIFY(!SettingsProbe::changed());
        QVERIFY(!SettingsProbe::notify());

        QSettings ini(config_ini(), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        // Exactly the keys a first start writes; the five never-stored fields and the engine's
        // handshake flags, such as Misc/userWordFlg, are not among them.
        const QStringList expectedKeys = {"Common/codeRemind",
                                          "Common/spaceFullWhenCharHalf",
                                          "Common/wordThink",
                                          "Common/smartMark",
                                          "Common/remindExistWord",
                                          "Common/alertWhenEmptyCode",
                                          "Common/autoAdjustFreq",
                                          "Advanced/shiftCommitChar",
                                          "Advanced/typeEffect",
                                          "Advanced/recodeCalib",
                                          "Advanced/autoWordGroupOpt",
                                          "Others/autoToEnStr",
                                          "Others/autoToHalfMarkFlg",
                                          "Ui/curSkinId",
                                          "Ui/toolbarAutoExpand",
                                          "Ui/uiAudioEffect",
                                          "Ui/showRealtimeHelp",
                                          "Ui/hideToolbar",
                                          "Ui/toolbarTransparency",
                                          "CandidateWinUi/candiWinDispMode",
                                          "CandidateWinUi/separateChar",
                                          "CandidateWinUi/useGradientColor",
                                          "CandidateWinUi/useBgImage",
                                          "CandidateWinUi/enableTiled",
                                          "CandidateWinUi/radius",
                                          "CandidateWinUi/transparency",
                                          "CandidateWinUi/candiWordCount",
                                          "CandidateWinUi/candiCharCount",
                                          "CandidateWinUi/candiTextFont",
                                          "CandidateWinUi/bgColor",
                                          "CandidateWinUi/gradientColor0",
                                          "CandidateWinUi/gradientColor1",
                                          "CandidateWinUi/borderColor",
                                          "CandidateWinUi/bgImage",
                                          "CandidateWinUi/candiWordTextColor",
                                          "CandidateWinUi/candiPromptTextColor",
                                          "CandidateWinOptions/recodeSelectKey",
                                          "CandidateWinOptions/secondRecodeKey",
                                          "CandidateWinOptions/thirdRecodeKey",
                                          "CandidateWinOptions/candiPageKey",
                                          "CandidateWinOptions/prevPageKey",
                                          "CandidateWinOptions/nextPageKey",
                                          "CandidateWinOptions/cursorFollow",
                                          "CandidateWinOptions/hideCandiWin",
                                          "CandidateWinOptions/showOpRemindInfo",
                                          "ShortcutKey/backFindCode",
                                          "ShortcutKey/onlineAddWord",
                                          "ShortcutKey/onlineDelWord",
                                          "ShortcutKey/switchVKb",
                                          "ShortcutKey/switchCharSet",
                                          "ShortcutKey/switchInputMode",
                                          "ShortcutKey/switchChttrans",
                                          "ShortcutKey/showHideToolbar",
                                          "ShortcutKey/showHideCandiWin",
                                          "ShortcutKey/switchLexicon",
                                          "ShortcutKey/switchSkin",
                                          "ShortcutKey/quickDelScreenItem",
                                          "ShortcutKey/markAutoPair",
                                          "ShortcutKey/tempEnglish",
                                          "ShortcutKey/shortcutInput",
                                          "ShortcutKey/tempPinyin",
                                          "ShortcutKey/cnEnSwitch",
                                          "ShortcutKey/disableFullHalfSwitch",
                                          "ShortcutKey/disableAllShortcutKey",
                                          "CoustomChar/valueList",
                                          "CoustomMark/valueList",
                                          "Misc/curUsedLexicon",
                                          "Misc/wubiTable",
                                          "Misc/pinyinTable",
                                          "Misc/enterClear"};
        // allKeys() does not follow the order of the file, so both lists are sorted before they
        // are compared.
        QStringList keys = ini.allKeys();
        QStringList expected = expectedKeys;
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);

        // The stored forms the engine reads.
        QCOMPARE(ini.value("Misc/curUsedLexicon").toString(), QString("default"));
        // The table paths are the lexicon name followed by "/corelex.mb" and "/attach.mb";
        // single_key_writers shows the same rule with "extra".
        QCOMPARE(ini.value("Misc/wubiTable").toString(), QString("default/corelex.mb"));
        QCOMPARE(ini.value("Misc/pinyinTable").toString(), QString("default/attach.mb"));
        QCOMPARE(ini.value("Ui/curSkinId").toString(), QString("follow/desktop"));
        // Shortcuts are stored as text: the switch key by name, the Ctrl combinations as "CTRL+"
        // and a key name, and the single keys as numbers.
        QCOMPARE(ini.value("ShortcutKey/cnEnSwitch").toString(), QString("KEY_SHIFT"));
        QCOMPARE(ini.value("ShortcutKey/backFindCode").toString(), QString("CTRL+KEY_SLASH"));
        QCOMPARE(ini.value("ShortcutKey/switchSkin").toString(), QString("CTRL+KEY_NONE"));
        QCOMPARE(ini.value("ShortcutKey/tempPinyin").toString(), QString("96"));
        QCOMPARE(ini.value("ShortcutKey/tempEnglish").toString(), QString("0"));
        // In the file a font is its family, a space and the point size; the font test below parses
        // the size from after the last space.
        QCOMPARE(ini.value("CandidateWinUi/candiTextFont").toString(), QString("Ubuntu 14"));
        // QColor("#a4c1e2") is opaque, matching the "ff" alpha of borderColor in restore_values.
        QCOMPARE(ini.value("CandidateWinUi/borderColor").value<QColor>(), QColor("#a4c1e2"));
        QCOMPARE(ini.value("CandidateWinUi/separateChar").toChar(), QChar('.'));
        const QString chars = ini.value("CoustomChar/valueList").toString();
        QCOMPARE(chars.split(' ').size(), 95); // 94 strings, each followed by a space
        // Each symbol is followed by one space, and an empty symbol is nothing, so "ˉ" with an
        // empty Shift symbol gives "ˉ", a space, nothing and a space, which is the two spaces seen
        // here.
        QVERIFY(chars.startsWith(QStringLiteral("ˉ  ，  ")));
        QVERIFY(chars.endsWith(QStringLiteral("国  ")));
        // The Mark list ends with key 45's "。" and its empty Shift mark ("。  "), then key 46's "、"
        // and "？", each followed by a space.
        QVERIFY(
            ini.value("CoustomMark/valueList").toString().endsWith(QStringLiteral("。  、 ？ ")));

        // fcitx's files were brought in line with the defaults.
        QVERIFY(fcitx_lines("config").contains("TriggerKey=SHIFT_LSHIFT SHIFT_RSHIFT"));
        // The switch key follows the ShortcutKey/cnEnSwitch default written above, "KEY_SHIFT",
        // into fcitx's own configuration.
        QVERIFY(fcitx_lines("config").contains("SwitchKey=SHIFT Both"));
        QVERIFY(fcitx_lines("conf/fcitx-chttrans.config").contains("Hotkey=None"));
        QVERIFY(QFileInfo::exists(fcitx_dir() + "/data/AutoEng.dat"));
    }

    // Two rows: one reloads the defaults unchanged, the other first moves every stored field away
    // from its default, so a field the save or the load drops cannot pass by matching the default.
    void round_trip_data()
    {
        QTest::addColumn<bool>("changeEverything");
        QTest::newRow("restore values") << false;
        QTest::newRow("every field changed") << true;
    }
    // The snapshot taken before the reload is compared with the snapshot after reset_all and a
    // fresh load, so each field must go through the file and come back as it was.
    void round_trip()
    {
        QFETCH(bool, changeEverything);
        // The first load creates config.ini, so the second row's full save writes into an existing
        // file.
        Settings::load_all_setting_data_from_file();
        if (changeEverything) {
            Settings::set_codeRemind_flg(false);
            Settings::set_spaceFullWhenCharHalf_flg(true);
            Settings::set_wordThink_flg(true);
            Settings::set_smartMark_flg(false);
            Settings::set_remindExistWord_flg(true);
            Settings::set_alertWhenEmptyCode_flg(false);
            Settings::set_autoAdjustFreq_flg(true);
            Settings::set_shiftCommitChar_flg(false);
            Settings::set_typeEffect_flg(true);
            Settings::set_recodeCalib_flg(true);
            Settings::set_autoWordGroupOpt_flg(AWG_SAVE_AT_ONCE);
            // Leading and trailing spaces, CJK text and punctuation must all survive the file
            // unchanged.
            Settings::set_autoToEn_str("  qq, bb; 中文 @x  ");
            Settings::set_autoToHalfMark_flg(true);
            // A skin id with a space and CJK names one directory, so the name check keeps it as
            // given.
            Settings::set_cur_skin_id("深色 skin");
            Settings::set_toolbar_auto_expand_flg(true);
            Settings::set_ui_audio_effect_flg(true);
            Settings::set_show_realtime_help_flg(false);
            Settings::set_hide_toolbar_flg(true);
            Settings::set_toolbar_transparency(40);
            Settings::set_candidate_win_disp_mode(CANDIWIN_VERTICAL);
            Settings::set_separate_char('|');
            Settings::set_use_gradient_color_flg(true);
            Settings::set_use_bg_image_flg(true);
            Settings::set_bg_image_tiled_flg(true);
            Settings::set_radius(12);
            Settings::set_candi_win_transparency(30);
            Settings::set_candidate_word_count(7);
            Settings::set_candi_char_count(20);
            QFont font("Noto Sans CJK SC");
            font.setPointSize(11);
            Settings::set_candidate_text_font(font);
            Settings::set_bg_color(QColor(1, 2, 3));
            Settings::set_gradient_color0(QColor(10, 20, 30));
            Settings::set_gradient_color1(QColor(40, 50, 60));
            Settings::set_border_color(QColor(70, 80, 90));
            // An image path with spaces and CJK characters; unlike a skin id it is stored as is.
            Settings::set_bg_image("/home/u/图片/bg 1.png");
            Settings::set_candidate_word_text_color(QColor(100, 110, 120));
            Settings::set_candidate_prompt_text_color(QColor(130, 140, 150));
            Settings::set_recode_select_key(RCODE_LCTRL_RCTRL);
            Settings::set_candi_page_key(PAGE_PAGEUP_PAGEDOWN);
            Settings::set_candiWin_follow_flg(false);
            Settings::set_hide_candiWin_flg(true);
            Settings::set_show_op_remind_info_flg(false);
            // Each function gets its own code, 22 + 3 * f, from 22 for f = 0 to 58 for f = 12, so
            // two functions whose values were swapped on the way through the file would not
            // compare equal.
            for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f)
                Settings::set_customShortcutFunc_shortcutkey(CustomShortcutFunction(f),
                                                             CombineShortcutKey(22 + 3 * f));
            Settings::set_tmp_english_shortcutkey("z");
            Settings::set_shortcut_input_shortcutkey("分号( ; )");
            Settings::set_tmp_pinyin_shortcutkey("反斜( \\ )");
            Settings::set_ceSwitchShortcutkey_shortcutkey(KEY_RIGHT_CTRL);
            Settings::set_disableFullHalfSwitchShortcutkey_flg(true);
            Settings::set_disableAllCsk_flg(true);
            // Symbols that begin with an at sign, hold a double quote or a semicolon, or have
            // several characters test the quoting of the symbol lists.
            Settings::set_custom_key_info(SYM_KEY_0, {"", "x", "", "y"});
            Settings::set_custom_key_info(SYM_KEY_COMMA, {"@a", "#", "\"", ";"});
            Settings::set_custom_key_info(SYM_KEY_SLASH, {"甲乙", "", "", ""});
            // The full save runs before the lexicon writer; the lexicon has a single-key writer of
            // its own, which stores a name with a space and CJK characters.
            Settings::save_all_setting_data_to_file();
            Settings::save_cur_used_lexicon_to_file("我的 词库");
        }
        // Taken after the saves but before the reload; the never-stored fields are cleared here
        // because the reload cannot bring them back.
        const QVariantMap before = with_unsaved_cleared(settings_snapshot());
        // Guards the second row: if the setters had left the state at its defaults, the round trip
        // would only repeat the first row.
        QVERIFY(!changeEverything ||
                snapshot_difference(before, with_unsaved_cleared(restore_values())) != "");

        // reset_all empties the fields first, so a value that the load fails to set cannot keep
        // its earlier value and pass.
        SettingsProbe::reset_all();
        Settings::load_all_setting_data_from_file();
        QCOMPARE(snapshot_difference(settings_snapshot(), before), QString());
        // What reaches the engine too.
        QCOMPARE(Settings::get_next_page_key_name(),
                 changeEverything ? QString("KEY_PAGE_DWON") : QString("KEY_EQUAL"));
    }

    // Each symbol goes into key 0 of both lists; the rows cover one-byte, BMP and
    // supplementary-plane characters.
    void custom_symbols_survive_the_file_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("ASCII") << "$";
        QTest::newRow("full-width punctuation") << "，";
        QTest::newRow("ideograph") << "甲";
        // Outside the Basic Multilingual Plane: two UTF-16 units each.
        QTest::newRow("extension B ideograph") << "𠀀";
        QTest::newRow("emoji") << "😀";
        // A BMP ideograph followed by a four-byte UTF-8 character, so a symbol of mixed widths
        // must be written and read back whole.
        QTest::newRow("astral symbol after a BMP one") << "甲𝄞";
    }
    void custom_symbols_survive_the_file()
    {
        // The engine reads these lists from config.ini as UTF-8, so the
        // symbol must be there as such, and stay through later writes of
        // other keys (each rewrites the whole file).
        QFETCH(QString, symbol);
        // The expected bytes in the file: the engine reads the lists as UTF-8, so the symbol must
        // appear there in that form and not escaped.
        const QByteArray utf8 = symbol.toUtf8();
        // The raw value lines of the two groups; key 0 comes first in both.
        const auto lists = [] {
            const QByteArray file = testenv::read_file(config_ini());
            QByteArrayList found;
            for (const char *group : {"[CoustomChar]\nvalueList=", "[CoustomMark]\nvalueList="}) {
                const int at = file.indexOf(group);
                // The value starts right after the header text; when the group is missing, at is
                // -1 and the empty entry is taken instead.
                const int from = at + int(qstrlen(group));
                // When the value is the last line without a newline, indexOf gives -1 and mid()
                // with a negative length takes the rest of the file.
                found << (at < 0 ? QByteArray() : file.mid(from, file.indexOf('\n', from) - from));
            }
            return found;
        };
        // The load creates config.ini with the default symbols, so key 1 has known contents before
        // key 0 changes.
        Settings::load_all_setting_data_from_file();
        // Remembered before the change, to check later that key 0's new symbols did not spill into
        // key 1.
        const CustomKeyValue next = Settings::get_custom_key_info_(SYM_KEY_1);
        Settings::set_custom_key_info(SYM_KEY_0, {symbol, "x", "y", symbol});
        Settings::save_all_setting_data_to_file();
        const QByteArrayList written = lists();
        // The Char list holds the two Char symbols and the Mark list the two Mark symbols, each
        // list quoted and each symbol followed by a space: this gives "symbol x " and "y symbol ".
        QVERIFY2(written.at(0).startsWith("\"" + utf8 + " x "), written.at(0).constData());
        QVERIFY2(written.at(1).startsWith("\"y " + utf8 + " "), written.at(1).constData());

        // A single-key writer rewrites the whole file; the two list lines must come out byte for
        // byte as before.
        Settings::save_vk_mode_flg_to_file(3);
        QCOMPARE(lists(), written);
        Settings::load_all_setting_data_from_file();
        const CustomKeyValue v = Settings::get_custom_key_info_(SYM_KEY_0);
        QCOMPARE((QStringList{v.charNormal, v.charShift, v.markNormal, v.markShift}),
                 (QStringList{symbol, "x", "y", symbol}));
        // The key after it kept its own symbols.
        const CustomKeyValue b = Settings::get_custom_key_info_(SYM_KEY_1);
        QCOMPARE((QStringList{b.charNormal, b.charShift, b.markNormal, b.markShift}),
                 (QStringList{next.charNormal, next.charShift, next.markNormal, next.markShift}));
    }

    // The only key in the file is one the full save never writes, so the file exists and the load
    // cannot treat it as a first start.
    void missing_keys_read_as_absent()
    {
        // userWordFlg is one of the engine's handshake flags; single_key_writers shows the full
        // save leaves it alone.
        write_config("[Misc]\nuserWordFlg=1\n");
        Settings::load_all_setting_data_from_file();
        QCOMPARE(snapshot_difference(settings_snapshot(), absent_values()), QString());
        // A file that exists is not completed by the load.
        QVERIFY(!ini_value("Common/codeRemind").isValid());
    }

    // A switch key the panel does not accept: the setting reads as KEY_SWITCH_NONE and fcitx's
    // trigger and switch keys are turned off.
    void unknown_switch_key_disables_trigger()
    {
        QVERIFY(testenv::copy_fixture("fcitx4-config", fcitx_dir(), kFcitxFiles));
        // KEY_CAPS is not among the switch keys this store accepts, unlike KEY_SHIFT or
        // KEY_RIGHT_CTRL elsewhere in these tests.
        write_config("[ShortcutKey]\ncnEnSwitch=KEY_CAPS\n");
        Settings::load_all_setting_data_from_file();
        QCOMPARE(Settings::get_ceSwitchShortcutkey_shortcutkey(), KEY_SWITCH_NONE);
        const QList<QByteArray> lines = fcitx_lines("config");
        QVERIFY(lines.contains("TriggerKey="));
        QVERIFY(lines.contains("SwitchKey=Disabled"));
    }

    // shiftSelectRecode is not among the keys a first start writes; a value typed by hand must
    // still be read, and kept through full saves.
    void hand_written_shift_select_recode_survives()
    {
        write_config("[CandidateWinOptions]\nshiftSelectRecode=true\n");
        Settings::load_all_setting_data_from_file();
        QVERIFY(Settings::get_shift_select_recode_flg());

        // Neither full save below writes this key, so the setter's false never reaches the file;
        // radius is changed so that the first save has a mark and writes at all.
        Settings::set_shift_select_recode_flg(false);
        Settings::set_radius(3);
        Settings::save_all_setting_data_to_file();
        // The restore raises the notify mark, so the second save writes the whole file too, and
        // the hand-written line must survive that as well.
        Settings::slot_restore_default_all_config();
        Settings::save_all_setting_data_to_file();
        QCOMPARE(ini_value("CandidateWinOptions/shiftSelectRecode").toString(), QString("true"));

        SettingsProbe::reset_all();
        Settings::load_all_setting_data_from_file();
        QVERIFY(Settings::get_shift_select_recode_flg());
    }

    // The stored text is split at its last space into family and point size; any text that cannot
    // be split that way, or whose size is zero, leaves the font from the previous load.
    void font_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::newRow("family with spaces")
            << QByteArray("Noto Sans CJK SC 12") << "Noto Sans CJK SC" << 12;
        QTest::newRow("no space: unchanged") << QByteArray("Ubuntu") << "Before" << 9;
        QTest::newRow("size not a number: unchanged") << QByteArray("Ubuntu big") << "Before" << 9;
        QTest::newRow("size zero: unchanged") << QByteArray("Ubuntu 0") << "Before" << 9;
    }
    // A first load sets the font to "Before 9", so a rejected value shows as that font and not as
    // the process default.
    void font()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, family);
        QFETCH(int, size);
        write_config("[CandidateWinUi]\ncandiTextFont=Before 9\n");
        Settings::load_all_setting_data_from_file();
        write_config("[CandidateWinUi]\ncandiTextFont=" + stored + "\n");
        Settings::load_all_setting_data_from_file();
        QCOMPARE(Settings::get_candidate_text_font().family(), family);
        QCOMPARE(Settings::get_candidate_text_font().pointSize(), size);
    }

    // Showing all groups is a view mode: it raises no mark, so the full save writes nothing, emits
    // no signal and leaves the committed copy as it was.
    void save_without_mark_does_nothing()
    {
        Settings::load_all_setting_data_from_file();
        // The file is removed so that any write by the save would show up as the file existing
        // again.
        QFile::remove(config_ini());
        QSignalSpy local(&g_settings, &Settings::signal_setting_data_changed_to_local);
        QSignalSpy fcitx(&g_settings, &Settings::signal_setting_data_changed_to_fcitx);

        // The page mode raises no mark, so the OK button does not commit it.
        Settings::switch_group_mode();
        QVERIFY(Settings::is_show_all_group());
        Settings::save_all_setting_data_to_file();
        QVERIFY(!QFileInfo::exists(config_ini()));
        QCOMPARE(local.count(), 0);
        QCOMPARE(fcitx.count(), 0);
        QVERIFY(!SettingsProbe::committed_show_all());
        // Refreshing the buffer from the committed copy brings back the mode that was committed,
        // which is off.
        Settings::copy_all_setting_data_to_buffer();
        QVERIFY(!Settings::is_show_all_group());
    }

    // candiWordCount is one the engine uses and candiCharCount one only the window uses, so the
    // two rows show which signals each kind of change raises.
    void save_signals_follow_marks_data()
    {
        QTest::addColumn<bool>("engineSetting");
        QTest::newRow("window-only setting: local only") << false;
        QTest::newRow("engine setting: local and fcitx") << true;
    }
    // A setter raises the changed mark, plus the notify mark for engine settings; the full save
    // emits the local signal once, the fcitx signal only when notify was up, and clears both
    // marks.
    void save_signals_follow_marks()
    {
        QFETCH(bool, engineSetting);
        // The load creates the file, so the save below overwrites it instead of making a first
        // file.
        Settings::load_all_setting_data_from_file();
        QSignalSpy local(&g_settings, &Settings::signal_setting_data_changed_to_local);
        QSignalSpy fcitx(&g_settings, &Settings::signal_setting_data_changed_to_fcitx);
        if (engineSetting)
            Settings::set_candidate_word_count(8);
        else
            Settings::set_candi_char_count(8);
        QVERIFY(SettingsProbe::changed());
        QCOMPARE(SettingsProbe::notify(), engineSetting);

        Settings::save_all_setting_data_to_file();
        QCOMPARE(local.count(), 1);
        QCOMPARE(fcitx.count(), engineSetting ? 1 : 0);
        QVERIFY(!SettingsProbe::changed());
        QVERIFY(!SettingsProbe::notify());
        QCOMPARE(ini_value(engineSetting ? "CandidateWinUi/candiWordCount"
                                         : "CandidateWinUi/candiCharCount")
                     .toInt(),
                 8);
        // A second save without a setter in between does nothing.
        Settings::save_all_setting_data_to_file();
        QCOMPARE(local.count(), 1);
    }

    // The single-key writers each write one key from the working copy into the file; the checks
    // below show which of them emit the local signal and that none of them clears a mark.
    void single_key_writers()
    {
        Settings::load_all_setting_data_from_file();
        // Puts the committed values into the working copy, so the setters below change a known
        // starting state.
        Settings::copy_all_setting_data_to_buffer();
        QSignalSpy local(&g_settings, &Settings::signal_setting_data_changed_to_local);

        Settings::set_cur_skin_id("blue");
        // Changed without being saved, so the file still holding 5 shows that the skin writer
        // wrote one key only.
        Settings::set_radius(42); // not written by the skin writer
        Settings::save_cur_skin_id_to_file();
        QCOMPARE(ini_value("Ui/curSkinId").toString(), QString("blue"));
        QCOMPARE(ini_value("CandidateWinUi/radius").toInt(), 5);
        QCOMPARE(local.count(), 1);
        QVERIFY(SettingsProbe::changed()); // no single-key writer clears a mark

        // The toolbar and candidate-window writers emit the local signal, one each, taking the
        // count from 1 to 3.
        Settings::set_hide_toolbar_flg(true);
        Settings::save_hide_toolbar_flg_to_file();
        QCOMPARE(ini_value("Ui/hideToolbar").toString(), QString("true"));
        Settings::set_hide_candiWin_flg(true);
        Settings::save_hide_candiwin_flg_to_file();
        QCOMPARE(ini_value("CandidateWinOptions/hideCandiWin").toString(), QString("true"));
        QCOMPARE(local.count(), 3);

        // The smart-mark and recode-calibration writers write the file without a signal: the count
        // stays at 3.
        Settings::set_smartMark_flg(false);
        Settings::save_smart_mark_flg_to_file();
        Settings::set_recodeCalib_flg(true);
        Settings::save_recode_calib_flg_to_file();
        QCOMPARE(ini_value("Common/smartMark").toString(), QString("false"));
        QCOMPARE(ini_value("Advanced/recodeCalib").toString(), QString("true"));
        QCOMPARE(local.count(), 3);

        // The lexicon writer sets the lexicon in the store too, and writes both table paths
        // derived from it.
        Settings::save_cur_used_lexicon_to_file("extra");
        QCOMPARE(Settings::get_cur_used_lexicon(), QString("extra"));
        QCOMPARE(ini_value("Misc/wubiTable").toString(), QString("extra/corelex.mb"));
        QCOMPARE(ini_value("Misc/pinyinTable").toString(), QString("extra/attach.mb"));

        // The engine's handshake flags are written as their numbers: IM_PINYIN as 2 and FONT_TRAD
        // as 1, and vkMode keeps its sign.
        Settings::save_userWord_change_flg_to_file(1);
        Settings::save_quickTable_change_flg_to_file(1);
        Settings::save_ime_table_changed_flg_to_file(1);
        Settings::save_inputmethod_flg_to_file(IM_PINYIN);
        Settings::save_char_trad_flg_to_file(FONT_TRAD);
        Settings::save_charSet_flg_to_file(1);
        Settings::save_vk_mode_flg_to_file(-1);
        QCOMPARE(ini_value("Misc/userWordFlg").toString(), QString("1"));
        QCOMPARE(ini_value("Misc/quickTableFlg").toString(), QString("1"));
        QCOMPARE(ini_value("Misc/imeTableChanged").toString(), QString("1"));
        QCOMPARE(ini_value("Misc/inputMethod").toString(), QString("2"));
        QCOMPARE(ini_value("Misc/simpTradFlg").toString(), QString("1"));
        QCOMPARE(ini_value("Misc/charSet").toString(), QString("1"));
        QCOMPARE(ini_value("Misc/vkMode").toString(), QString("-1"));

        // The full save leaves the engine's handshake flags alone.
        Settings::save_all_setting_data_to_file();
        QCOMPARE(ini_value("Misc/userWordFlg").toString(), QString("1"));
        QCOMPARE(ini_value("Misc/vkMode").toString(), QString("-1"));
    }

    void single_value_write_sees_changes_made_by_others()
    {
        // A mode written again with the value the file held at load is
        // skipped without opening the file; a change made meanwhile by
        // somebody else (here the same size, in place) must still be undone.
        QVERIFY(testenv::copy_fixture("fcitx4-config", fcitx_dir(), kFcitxFiles));
        // The first load writes config.ini from the defaults, including vkMode.
        Settings::load_all_setting_data_from_file();
        Settings::save_vk_mode_flg_to_file(1);
        // A reload after writing vkMode=1, so the store records 1 as the value the file held at
        // load.
        Settings::load_all_setting_data_from_file();
        const QByteArray before = testenv::read_file(config_ini());
        // The same value again: the file must come out byte for byte unchanged.
        Settings::save_vk_mode_flg_to_file(1);
        QCOMPARE(testenv::read_file(config_ini()), before);

        QByteArray edited = before;
        // "1" replaced by "2" keeps the file's size, so size alone cannot show the change.
        edited.replace("vkMode=1", "vkMode=2");
        QVERIFY(edited != before);
        QFile inPlace(config_ini());
        QVERIFY(inPlace.open(QIODevice::ReadWrite));
        // Written in place through the same file, with no new file and the same size, so only the
        // contents differ.
        QCOMPARE(inPlace.write(edited), qint64(edited.size()));
        inPlace.close();
        // The writer must notice that the file no longer holds 1 and write it again.
        Settings::save_vk_mode_flg_to_file(1);
        QCOMPARE(ini_value("Misc/vkMode").toString(), QString("1"));
    }

    // Each row writes one hand-made file and names the snapshot field to check and the value it
    // must hold after the load.
    void damaged_file_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // The length is given because the text holds a zero byte; the skin id reads as a file
        // without the key would give.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff[[[=\n==\n[\x01", 11) << "curSkinId"
                                        << QVariant("follow/desktop");
        // A group header without its closing bracket; candiWordCount reads as its missing-key
        // value, 5.
        QTest::newRow("unclosed group")
            << QByteArray("[Common\ncodeRemind=true\n[Ui]\n") << "candiWordCount" << QVariant(5);
        QTest::newRow("text for integer") << QByteArray("[CandidateWinUi]\ncandiWordCount=abc\n")
                                          << "candiWordCount" << QVariant(5);
        // Unreadable text for radius gives 0, its missing-key value, while the same for
        // candiWordCount gives 5: each reads as the key's absent value.
        QTest::newRow("text for radius")
            << QByteArray("[CandidateWinUi]\nradius=round\n") << "radius" << QVariant(0);
        QTest::newRow("text for flag")
            << QByteArray("[Common]\ncodeRemind=maybe\n") << "codeRemind" << QVariant(false);
        // A flag written as 1 reads as true.
        QTest::newRow("flag as 1")
            << QByteArray("[Common]\ncodeRemind=1\n") << "codeRemind" << QVariant(true);
        QTest::newRow("text for enum")
            << QByteArray("[Advanced]\nautoWordGroupOpt=x\n") << "autoWordGroupOpt" << QVariant(0);
        // Numbers out of range go to the nearest bound: 99 gives 10 and -3 gives 1.
        QTest::newRow("count too big") << QByteArray("[CandidateWinUi]\ncandiWordCount=99\n")
                                       << "candiWordCount" << QVariant(10);
        QTest::newRow("count negative") << QByteArray("[CandidateWinUi]\ncandiWordCount=-3\n")
                                        << "candiWordCount" << QVariant(1);
        // A number too large for an int is treated like text and gives the missing-key value, not
        // the upper bound.
        QTest::newRow("count overflows int")
            << QByteArray("[CandidateWinUi]\ncandiWordCount=99999999999999999999\n")
            << "candiWordCount" << QVariant(5);
        // Both transparencies clamp: 250 gives 100 and -1 gives 0.
        QTest::newRow("transparency too big") << QByteArray("[CandidateWinUi]\ntransparency=250\n")
                                              << "transparency" << QVariant(100);
        QTest::newRow("toolbar transparency")
            << QByteArray("[Ui]\ntoolbarTransparency=-1\n") << "toolbarTransparency" << QVariant(0);
        // Enumeration values outside the enumeration give the missing-key value: 7 and 5 give 0,
        // and recodeSelectKey=9 gives 1.
        QTest::newRow("enum out of range")
            << QByteArray("[Advanced]\nautoWordGroupOpt=7\n") << "autoWordGroupOpt" << QVariant(0);
        QTest::newRow("display mode out of range")
            << QByteArray("[CandidateWinUi]\ncandiWinDispMode=5\n") << "candiWinDispMode"
            << QVariant(0);
        QTest::newRow("select key out of range")
            << QByteArray("[CandidateWinOptions]\nrecodeSelectKey=9\n") << "recodeSelectKey"
            << QVariant(1);
        // A colour typed as "#102030" is read and made opaque, so the snapshot shows "#ff102030".
        QTest::newRow("colour as text") << QByteArray("[CandidateWinUi]\nbgColor=#102030\n")
                                        << "bgColor" << QVariant("#ff102030");
        QTest::newRow("colour nonsense") << QByteArray("[CandidateWinUi]\nbgColor=@Variant(\\0)\n")
                                         << "bgColor" << QVariant("invalid");
        // The damaged pen under a colour key must be refused without being decoded; the colour
        // reads as "invalid".
        QTest::newRow("pen for a colour")
            << "[CandidateWinUi]\ngradientColor1=" + kDamagedPen + "\n"
            << "gradientColor1" << QVariant("invalid");
        // Under a key the panel does not read, the damaged pen must still be refused, while radius
        // in the same group is kept.
        QTest::newRow("pen under a key the panel does not know")
            << "[CandidateWinUi]\nradius=7\npen=" + kDamagedPen + "\n"
            << "radius" << QVariant(7);
        // A list whose second item is the damaged pen is refused whole, so autoToEnStr reads as
        // empty.
        QTest::newRow("pen in a list") << "[Others]\nautoToEnStr=www., " + kDamagedPen + "\n"
                                       << "autoToEnStr" << QVariant("");
        // \x40 is the INI escape for an at sign, so the value decodes to the same marker and is
        // refused.
        QTest::newRow("pen behind an escaped at sign")
            << "[CandidateWinUi]\nbgColor=\\x40" + kDamagedPen.mid(1) + "\n"
            << "bgColor" << QVariant("invalid");
        // A line starting with a semicolon is a comment, so the pen there is ignored and radius=7
        // stays.
        QTest::newRow("pen in a comment") << "[CandidateWinUi]\nradius=7\n;" + kDamagedPen + "\n"
                                          << "radius" << QVariant(7);
        // The pen forms a key name, so the file as a whole is moved aside and the defaults apply:
        // radius reads as 5, not 7.
        QTest::newRow("marker in a key: file moved aside, defaults")
            << "[CandidateWinUi]\nradius=7\n" + kDamagedPen + "=1\n"
            << "radius" << QVariant(5);
        // A date-time value under a string key is refused, and the skin id reads as when the key
        // is missing.
        QTest::newRow("date-time for a string")
            << QByteArray("[Ui]\ncurSkinId=@DateTime(\\0\\0\\0\\x10)\n") << "curSkinId"
            << QVariant("follow/desktop");
        // A single typed character is accepted as the separator; three characters, or one above
        // Latin-1, give 0.
        QTest::newRow("separator typed by hand") << QByteArray("[CandidateWinUi]\nseparateChar=|\n")
                                                 << "separateChar" << QVariant(int('|'));
        QTest::newRow("separator too long")
            << QByteArray("[CandidateWinUi]\nseparateChar=abc\n") << "separateChar" << QVariant(0);
        QTest::newRow("separator above Latin-1")
            << QByteArray("[CandidateWinUi]\nseparateChar=中\n") << "separateChar" << QVariant(0);
        QTest::newRow("string with commas") << QByteArray("[Others]\nautoToEnStr=www., ftp:\n")
                                            << "autoToEnStr" << QVariant("www., ftp:");
        // The Char list holds two symbols per key, so "a b c" fills key00's two Char slots and
        // key01's first slot with "c".
        QTest::newRow("short symbol list") << QByteArray("[CoustomChar]\nvalueList=\"a b c \"\n")
                                           << "key01" << QVariant(QStringList{"c", "", "", ""});
    }
    // After the row's file loads, the store must still work: a changed count saves and reloads,
    // and the checked field comes back as it was saved.
    void damaged_file()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        write_config(content);
        Settings::load_all_setting_data_from_file();
        QCOMPARE(settings_snapshot().value(field), expected);

        // The store keeps working: a save writes values that load back.
        Settings::set_candi_char_count(33);
        // set_candi_char_count raised the mark, so this save writes the whole file.
        Settings::save_all_setting_data_to_file();
        // Taken after the save, so the last comparison checks the value the save wrote, not the
        // one the damaged file gave.
        const QVariantMap saved = settings_snapshot();
        SettingsProbe::reset_all();
        Settings::load_all_setting_data_from_file();
        QCOMPARE(settings_snapshot().value("candiCharCount"), QVariant(33));
        QCOMPARE(settings_snapshot().value(field), saved.value(field));
    }

    // A file that could not be parsed is kept byte for byte beside config.ini as config.ini.broken
    // once the panel writes the new file.
    void damaged_file_keeps_original_text()
    {
        // An unclosed group and control bytes: damaged enough to be moved aside, not cleaned.
        const QByteArray damaged("[Common\ncodeRemind=true\n\x01\x02junk==\n");
        write_config(damaged);
        Settings::load_all_setting_data_from_file();
        // Raises a mark, so the save writes and the original text has to be kept.
        Settings::set_radius(7);
        Settings::save_all_setting_data_to_file();
        QCOMPARE(testenv::read_file(config_ini() + ".broken"), damaged);
    }

    // A refused value goes, the rest of the user's text stays as it was; the
    // original is kept beside it.
    void refused_value_leaves_the_rest()
    {
        // The CRLF line ending must survive, which shows the rest of the text is copied, not
        // written again by QSettings.
        const QByteArray head = "[CandidateWinUi]\nradius=7\r\n";
        const QByteArray bad = "gradientColor1=" + kDamagedPen;
        const QByteArray rest = "\n; mine\nbgColor=#102030\n\n[Common]\ncodeRemind=true\n";
        write_config(head + bad + rest);
        // Both warnings are expected; ignoreMessage makes the test fail if either does not appear.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("^\"CandidateWinUi/gradientColor1\" value is invalid"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("had invalid values! the original is "
                                                              "kept in .*config\\.ini\\.broken$"));
        Settings::load_all_setting_data_from_file();
        // The refused line goes with its newline: head ends in "\r\n", rest starts with "\n", and
        // the result is head followed directly by rest.
        QCOMPARE(testenv::read_file(config_ini()), head + rest);
        QCOMPARE(testenv::read_file(config_ini() + ".broken"), head + bad + rest);
        const QVariantMap loaded = settings_snapshot();
        // The kept lines load: radius 7, the typed colour made opaque, and codeRemind from the
        // second group.
        QCOMPARE(loaded.value("radius"), QVariant(7));
        QCOMPARE(loaded.value("bgColor"), QVariant("#ff102030"));
        QCOMPARE(loaded.value("codeRemind"), QVariant(true));
        QCOMPARE(loaded.value("gradientColor1"), QVariant("invalid"));

        // The single-key writers check the file too: one edited while the
        // panel runs is cleaned before QSettings writes into it.
        write_config(head + bad + rest);
        // smartMark was missing from the loaded file, so it reads as false, and the writer must
        // add smartMark=false while dropping the damaged line and keeping radius=7.
        Settings::save_smart_mark_flg_to_file();
        const QByteArray now = testenv::read_file(config_ini());
        QVERIFY(!now.contains("Variant"));
        QVERIFY(now.contains("smartMark=false"));
        QVERIFY(now.contains("radius=7"));
    }

    // Two megabytes of value make the file too large to read as settings, so it is moved aside
    // whole.
    void oversized_file_is_moved_aside()
    {
        QByteArray huge = "[Common]\ncodeRemind=false\n[Others]\nautoToEnStr=";
        huge += QByteArray(2 * 1024 * 1024, 'x') + "\n";
        write_config(huge);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("is too large to be a settings file"));
        Settings::load_all_setting_data_from_file();
        QCOMPARE(testenv::read_file(config_ini() + ".broken"), huge);
        // As on a fresh account: the defaults, written to a new file.
        QCOMPARE(snapshot_difference(settings_snapshot(), restore_values()), QString());
        // The new file holds the defaults, so codeRemind is true even though the large file said
        // false.
        QCOMPARE(ini_value("Common/codeRemind").toString(), QString("true"));
    }

    // Every colour and separator the panel stores passes the check: its own
    // file is read back untouched, without a broken copy.
    void own_file_passes_untouched()
    {
        // The load creates the file from the defaults before the colours below are changed.
        Settings::load_all_setting_data_from_file();
        // Colour bytes and separators that mean something in the file's syntax.
        Settings::set_bg_color(QColor(0x29, 0x5c, 0x22, 0x2c));
        Settings::set_border_color(QColor(0x40, 0x3b, 0x3d, 0x0a));
        // An invalid colour must also be written in a form the check accepts.
        Settings::set_gradient_color0(QColor());
        Settings::set_separate_char(',');
        Settings::save_all_setting_data_to_file();
        const QByteArray written = testenv::read_file(config_ini());
        // Confirms that the file holds values in Qt's variant form, so the check below really sees
        // that syntax.
        QVERIFY(written.contains("@Variant("));
        SettingsProbe::reset_all();
        Settings::load_all_setting_data_from_file();
        // The load leaves the file as the panel wrote it: not cleaned, not moved aside.
        QCOMPARE(testenv::read_file(config_ini()), written);
        QVERIFY(!QFileInfo::exists(config_ini() + ".broken"));
        QCOMPARE(Settings::get_bg_color(), QColor(0x29, 0x5c, 0x22, 0x2c));
        QCOMPARE(Settings::get_separate_char(), ',');
    }

    // Lexicon names and skin ids become paths under data/mb/ and skin/: a
    // hand-edited one that would lead anywhere else falls back to "default",
    // with a warning, and the next save writes the fallback back.
    void configured_names_that_lead_out_fall_back_data()
    {
        // Each row gives a file, the lexicon and skin the load must end up with, and the key whose
        // warning is expected.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("lexicon");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("warnedKey"); // empty: no warning
        const QString lexKey = "Misc/curUsedLexicon";
        // A file without the skin's key follows the desktop.
        const QString absentSkin = "follow/desktop";
        // Each of these leads out of data/mb/ or names no directory there, so the lexicon falls
        // back to "default".
        QTest::newRow("lexicon leads out") << QByteArray("[Misc]\ncurUsedLexicon=../../evil\n")
                                           << "default" << absentSkin << lexKey;
        QTest::newRow("lexicon dot-dot")
            << QByteArray("[Misc]\ncurUsedLexicon=..\n") << "default" << absentSkin << lexKey;
        QTest::newRow("lexicon dot")
            << QByteArray("[Misc]\ncurUsedLexicon=.\n") << "default" << absentSkin << lexKey;
        QTest::newRow("lexicon empty")
            << QByteArray("[Misc]\ncurUsedLexicon=\n") << "default" << absentSkin << lexKey;
        QTest::newRow("lexicon absolute")
            << QByteArray("[Misc]\ncurUsedLexicon=/etc\n") << "default" << absentSkin << lexKey;
        // The file's "\0" is the INI escape for a zero character, so the name holds one and is
        // refused.
        QTest::newRow("lexicon with a zero character")
            << QByteArray("[Misc]\ncurUsedLexicon=..\\0x\n") << "default" << absentSkin << lexKey;
        // curUsedLexicon names one directory, but a table path that leads elsewhere or is empty
        // makes the lexicon fall back to "default" as well, with the warning naming that table's
        // key.
        QTest::newRow("wubiTable leads out")
            << QByteArray("[Misc]\ncurUsedLexicon=mine\nwubiTable=../../evil/corelex.mb\n")
            << "default" << absentSkin << "Misc/wubiTable";
        QTest::newRow("wubiTable empty") << QByteArray("[Misc]\ncurUsedLexicon=mine\nwubiTable=\n")
                                         << "default" << absentSkin << "Misc/wubiTable";
        QTest::newRow("pinyinTable absolute")
            << QByteArray("[Misc]\ncurUsedLexicon=mine\npinyinTable=/tmp/x/attach.mb\n")
            << "default" << absentSkin << "Misc/pinyinTable";
        // A skin id that leads out of skin/ or is empty falls back to "default", not to
        // "follow/desktop".
        QTest::newRow("skin leads out") << QByteArray("[Ui]\ncurSkinId=../../evil\n") << "default"
                                        << "default"
                                        << "Ui/curSkinId";
        QTest::newRow("skin dot-dot") << QByteArray("[Ui]\ncurSkinId=..\n") << "default"
                                      << "default"
                                      << "Ui/curSkinId";
        QTest::newRow("skin empty") << QByteArray("[Ui]\ncurSkinId=\n") << "default"
                                    << "default"
                                    << "Ui/curSkinId";
        QTest::newRow("the desktop's choice kept")
            << QByteArray("[Ui]\ncurSkinId=follow/desktop\n") << "default"
            << "follow/desktop" << QString();
        // Two dots inside a name are not "..", and a skin id with CJK and a space names one
        // directory, so all of these are kept without a warning.
        QTest::newRow("names of one directory kept")
            << QByteArray("[Misc]\ncurUsedLexicon=my..lex\nwubiTable=my..lex/corelex.mb\n"
                          "pinyinTable=my..lex/attach.mb\n[Ui]\ncurSkinId=深色 skin\n")
            << "my..lex"
            << "深色 skin" << QString();
    }
    // Loads the row's file, checks the names the store uses and the warning, then checks that a
    // save writes those names back together with the table paths derived from the lexicon.
    void configured_names_that_lead_out_fall_back()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, lexicon);
        QFETCH(QString, skin);
        QFETCH(QString, warnedKey);
        write_config(content);
        // Rows with an empty key expect no warning; any warning then fails the test as an
        // unexpected message.
        if (!warnedKey.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(" is invalid as " + warnedKey +
                                                    "! \"default\" is used instead$"));
        Settings::load_all_setting_data_from_file();
        QCOMPARE(Settings::get_cur_used_lexicon(), lexicon);
        QCOMPARE(Settings::get_cur_skin_id(), skin);
        // The user's text stays until the panel saves; the save writes what
        // the panel uses.
        QCOMPARE(testenv::read_file(config_ini()), content);
        // Raises a mark so that the full save writes the file.
        Settings::set_radius(7);
        Settings::save_all_setting_data_to_file();
        QCOMPARE(ini_value("Misc/curUsedLexicon").toString(), lexicon);
        // The table paths are written from the lexicon in use, so a refused name is replaced in
        // all three keys.
        QCOMPARE(ini_value("Misc/wubiTable").toString(), lexicon + "/corelex.mb");
        QCOMPARE(ini_value("Misc/pinyinTable").toString(), lexicon + "/attach.mb");
        QCOMPARE(ini_value("Ui/curSkinId").toString(), skin);
    }

    // Whoever hands the store a name, it becomes a path under data/mb/ or
    // skin/ only if it names one directory there.
    void setters_refuse_names_that_lead_out_data()
    {
        // A name is kept only if it names one directory; the rest become "default".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "mine"
                               << "mine";
        QTest::newRow("leads out") << "../../evil"
                                   << "default";
        QTest::newRow("dot-dot") << ".."
                                 << "default";
        QTest::newRow("empty") << ""
                               << "default";
        // The explicit length keeps the zero byte inside the name.
        QTest::newRow("zero character") << QString::fromUtf8("x\0y", 3) << "default";
    }
    // Sets the skin id through its setter and the lexicon through its writer, and checks both the
    // value in the store and the value in the file.
    void setters_refuse_names_that_lead_out()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        Settings::load_all_setting_data_from_file();
        // A warning is expected only for rows where the name is replaced.
        if (stored != name)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is invalid as Ui/curSkinId!"));
        // The setter applies the check itself, so the skin writer only ever writes a name that
        // passed.
        Settings::set_cur_skin_id(name);
        Settings::save_cur_skin_id_to_file();
        QCOMPARE(Settings::get_cur_skin_id(), stored);
        QCOMPARE(ini_value("Ui/curSkinId").toString(), stored);

        if (stored != name)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("is invalid as Misc/curUsedLexicon!"));
        // The lexicon has no separate setter here; the writer checks the name and derives the
        // table path from the name it keeps.
        Settings::save_cur_used_lexicon_to_file(name);
        QCOMPARE(Settings::get_cur_used_lexicon(), stored);
        QCOMPARE(ini_value("Misc/curUsedLexicon").toString(), stored);
        QCOMPARE(ini_value("Misc/wubiTable").toString(), stored + "/corelex.mb");
    }

    // A lexicon is listed when its directory under data/mb/ holds both tables, a skin when its
    // directory under skin/ holds skin.ini; the expected lists are sorted with "Beta" before
    // "default".
    void lexicon_and_skin_lists()
    {
        const QString mb = testenv::data_dir() + "/data/mb/";
        // Three complete lexicons; "Beta" checks the order of an uppercase name against lowercase
        // ones.
        for (const char *name : {"default", "Beta", "zeta"}) {
            testenv::write_file(mb + name + "/corelex.mb", "x");
            testenv::write_file(mb + name + "/attach.mb", "x");
        }
        // A directory with only one table, and a loose file, are both left out of the list.
        testenv::write_file(mb + "alpha/corelex.mb", "x"); // no pinyin table
        testenv::write_file(mb + "loose.mb", "x");         // not a directory
        QCOMPARE(Settings::scan_exist_lexicon(), QStringList({"Beta", "default", "zeta"}));

        const QString skin = testenv::data_dir() + "/skin/";
        // Only directories with skin.ini count, so "broken" is not listed.
        testenv::write_file(skin + "default/skin.ini", "");
        testenv::write_file(skin + "Aqua/skin.ini", "");
        testenv::write_file(skin + "broken/readme.txt", "");
        QCOMPARE(Settings::scan_exist_skin(), QStringList({"Aqua", "default"}));

        // Known from the start, before any menu scanned.
        Settings::load_all_setting_data_from_file();
        QCOMPARE(Settings::get_exist_lexicon(), QStringList({"Beta", "default", "zeta"}));
        QCOMPARE(Settings::get_exist_skin(), QStringList({"Aqua", "default"}));

        // Both lists are replaced by what is given, not merged with what the scan found.
        Settings::save_exist_lexicon({"a", "b"});
        Settings::save_exist_skin({"c"});
        QCOMPARE(Settings::get_exist_lexicon(), QStringList({"a", "b"}));
        QCOMPARE(Settings::get_exist_skin(), QStringList({"c"}));
    }

    // Restoring defaults changes the working copy and raises the notify mark, but writes nothing
    // to the file and leaves the committed copy as it was.
    void restore_defaults_only_touches_working_copy()
    {
        write_config("[Common]\ncodeRemind=false\n");
        Settings::load_all_setting_data_from_file();
        // Showing all groups is also undone by the restore: restore_values holds showAllGroup
        // false and the snapshot must match it.
        Settings::switch_group_mode();
        Settings::slot_restore_default_all_config();
        QCOMPARE(snapshot_difference(settings_snapshot(), restore_values()), QString());
        QVERIFY(SettingsProbe::notify());
        // The file still holds the value it had before the restore.
        QCOMPARE(ini_value("Common/codeRemind").toString(), QString("false"));
        // Until the next refresh discards it.
        Settings::copy_all_setting_data_to_buffer();
        // The committed copy still holds false from the file, and refreshing the buffer brings it
        // back.
        QVERIFY(!Settings::get_codeRemind_flg());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
