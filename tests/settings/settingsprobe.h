// Test access to the store: resets its statics to the state before the first
// load, exposes the marks and takes a snapshot of everything the getters
// return, so that two states compare field by field with readable failures.
#pragma once

#include "common/datadir.h"
#include "settings/settings.h"

#include <QDir>
#include <QVariantMap>

// Subclasses Settings so that its static helpers can reach the store's statics and
// setting_records. Every member is static, so it is used without an instance.
class SettingsProbe : public Settings
{
public:
    // The state of a process before init_const_data_member() and the first
    // load: every field zero, false or empty.
    static void reset_all()
    {
        // Both the committed and the working copy are replaced by a default SettingRecords.
        setting_records(SettingCopy::Committed) = SettingRecords();
        setting_records(SettingCopy::Working) = SettingRecords();
        g_settingEnterClear = false;
        g_settingLexiconName.clear();
        s_lexiconList.clear();
        s_skinList.clear();
        // Clearing both flags means a test sees only the changes and notifications its own steps
        // cause.
        s_settingDataIsChanged = s_needNotifyFcitx = false;
    }
    static bool changed() { return s_settingDataIsChanged; }
    static bool notify() { return s_needNotifyFcitx; }
    // Reads the committed copy, while settings_snapshot reads what the getters return, so a test
    // can tell a committed value from one only in the working copy.
    static bool committed_show_all()
    {
        return setting_records(SettingCopy::Committed).showAllGroup;
    }
    static bool enter_clear() { return g_settingEnterClear; }
    static SettingShortcutKey committed_shortcuts()
    {
        return setting_records(SettingCopy::Committed).shortcutKey;
    }
};

// Every value the getters return (the working copy), keyed by field name.
inline QVariantMap settings_snapshot()
{
    // QVariantMap keeps its keys sorted, so snapshot_difference walks fields in alphabetical key
    // order, and "first differing" means first in that order.
    QVariantMap m;
    m["codeRemind"] = Settings::get_codeRemind_flg();
    m["spaceFullWhenCharHalf"] = Settings::get_spaceFullWhenCharHalf_flg();
    m["wordThink"] = Settings::get_wordThink_flg();
    m["smartMark"] = Settings::get_smartMark_flg();
    m["remindExistWord"] = Settings::get_remindExistWord_flg();
    m["alertWhenEmptyCode"] = Settings::get_alertWhenEmptyCode_flg();
    m["useAudioFile"] = Settings::get_useAudioFile_flg();
    m["autoAdjustFreq"] = Settings::get_autoAdjustFreq_flg();
    m["shiftCommitChar"] = Settings::get_shiftCommitChar_flg();
    m["inputStatistic"] = Settings::get_inputStatistic_flg();
    m["typeEffect"] = Settings::get_typeEffect_flg();
    m["recodeCalib"] = Settings::get_recodetCalib_flg();
    // Enums are stored as int, so QVariant compares plain numbers and prints them readably.
    m["autoWordGroupOpt"] = int(Settings::get_autoWordGroupOpt_flg());
    m["autoToEnStr"] = Settings::get_autoToEn_str();
    m["autoToHalfMark"] = Settings::get_autoToHalf_mark();
    m["autoToHalfMarkFlg"] = Settings::get_autoToHalfMark_flg();
    m["curSkinId"] = Settings::get_cur_skin_id();
    m["toolbarAutoLocate"] = Settings::get_toolbar_auto_locate_flg();
    m["toolbarAutoExpand"] = Settings::get_toolbar_auto_expand_flg();
    m["uiAudioEffect"] = Settings::get_ui_audio_effect_flg();
    m["showRealtimeHelp"] = Settings::get_show_realtime_help_flg();
    m["hideToolbar"] = Settings::get_hide_toolbar_flg();
    m["toolbarTransparency"] = Settings::get_toolbar_transparency();
    m["candiWinDispMode"] = int(Settings::get_candidate_win_disp_mode());
    m["separateChar"] = int(Settings::get_separate_char());
    m["useGradientColor"] = Settings::get_use_gradient_color_flg();
    m["useBgImage"] = Settings::get_use_bg_image_flg();
    m["enableTiled"] = Settings::get_bg_image_tiled_flg();
    m["radius"] = Settings::get_radius();
    m["transparency"] = Settings::get_candi_win_transparency();
    m["candiWordCount"] = Settings::get_candidate_word_count();
    m["candiCharCount"] = Settings::get_candi_char_count();
    const QFont font = Settings::get_candidate_text_font();
    // A font is reduced to family and point size, for example "Sans|12". Other font attributes
    // never affect the comparison.
    m["candiTextFont"] = font.family() + "|" + QString::number(font.pointSize());
    // Colours become "#AARRGGBB" with alpha included. Every invalid colour maps to "invalid", so
    // two unset colours compare equal.
    auto color = [](const QColor &c) {
        return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("invalid");
    };
    m["bgColor"] = color(Settings::get_bg_color());
    m["gradientColor0"] = color(Settings::get_gradient_color0());
    m["gradientColor1"] = color(Settings::get_gradient_color1());
    m["borderColor"] = color(Settings::get_border_color());
    m["bgImage"] = Settings::get_bg_image();
    m["candiWordTextColor"] = color(Settings::get_candidate_word_text_color());
    m["candiPromptTextColor"] = color(Settings::get_candidate_prompt_text_color());
    m["recodeSelectKey"] = int(Settings::get_recode_select_key());
    m["secondRecodeKey"] = Settings::get_second_recode_key_name();
    m["thirdRecodeKey"] = Settings::get_third_recode_key_name();
    m["candiPageKey"] = int(Settings::get_candi_page_key());
    m["prevPageKey"] = Settings::get_prev_page_key_name();
    m["nextPageKey"] = Settings::get_next_page_key_name();
    m["cursorFollow"] = Settings::get_cursor_follow_flg();
    m["hideCandiWin"] = Settings::get_hide_candiWin_flg();
    m["showOpRemindInfo"] = Settings::get_show_op_remind_info_flg();
    m["shiftSelectRecode"] = Settings::get_shift_select_recode_flg();
    // One entry per custom shortcut function, keyed by the name the store itself returns for that
    // function.
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f) {
        const auto func = CustomShortcutFunction(f);
        m[Settings::get_customShortcutFunction_key(func)] =
            int(Settings::get_customShortcutFunc_shortcutkey(func));
    }
    m["tempEnglish"] = int(Settings::get_tmp_english_shortcutkey());
    m["shortcutInput"] = int(Settings::get_quick_input_shortcutkey());
    m["tempPinyin"] = int(Settings::get_tmp_pinyin_shortcutkey());
    m["cnEnSwitch"] = int(Settings::get_ceSwitchShortcutkey_shortcutkey());
    m["disableFullHalfSwitch"] = Settings::get_disableFullHalfSwitchShortcutkey_flg();
    m["disableAllShortcutKey"] = Settings::get_disableAllCsk_flg();
    // Indices are zero-padded to two digits ("key07" for k = 7), so the keys sort in index order
    // rather than key1, key10, key11.
    for (int k = 0; k < SYMBOL_KEY_COUNT; ++k) {
        const CustomKeyValue v = Settings::get_custom_key_info(SymbolKeyIdx(k));
        m[QStringLiteral("key%1").arg(k, 2, 10, QLatin1Char('0'))] =
            QStringList{v.charNormal, v.charShift, v.markNormal, v.markShift};
    }
    m["curUsedLexicon"] = Settings::get_cur_used_lexicon();
    // Read from the global g_settingEnterClear through the probe, not from the working copy.
    m["enterClear"] = SettingsProbe::enter_clear();
    m["showAllGroup"] = Settings::is_show_all_group();
    return m;
}

// Reports the first differing field by name rather than two huge maps.
inline QString snapshot_difference(const QVariantMap &actual, const QVariantMap &expected)
{
    // A key missing from actual yields an invalid QVariant, which differs from any stored value,
    // so missing fields are reported here too.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (actual.value(it.key()) != it.value())
            return QStringLiteral("%1: got %2, expected %3")
                .arg(it.key(),
                     actual.value(it.key()).toStringList().join('|') +
                         actual.value(it.key()).toString(),
                     it.value().toStringList().join('|') + it.value().toString());
    }
    // Reached only when every expected field matches, and it reports a field present in actual
    // alone.
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        if (!expected.contains(it.key()))
            return QStringLiteral("unexpected field %1").arg(it.key());
    }
    // An empty string means the two snapshots are equal.
    return QString();
}

inline QString config_ini()
{
    return config_ini_path();
}

// QDir::homePath follows HOME on Unix, so a test that points HOME elsewhere gets its own fcitx
// directory.
inline QString fcitx_dir()
{
    return QDir::homePath() + QStringLiteral("/.config/fcitx");
}
