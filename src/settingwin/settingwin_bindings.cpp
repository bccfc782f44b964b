// The rows of the settings window's binding table, page by page in the order
// the pages are filled (some dedicated slots depend on that order: the
// gradient box is set before the picture box).
#include "settingwin/settingwin_bindings.h"

#include "settings/settings.h"
#include "settingwin/settingwin.h"

#include <QColor>
#include <QFont>

#include <type_traits>

namespace {

// Turns a getter's result into the QVariant the table passes around. An enum is stored as its
// plain int, so a control that reads the variant sees a number. Any other type (bool, int,
// QString, QColor, QFont) goes through QVariant::fromValue.
template <class T> QVariant as_variant(const T &value)
{
    // The test runs at compile time, so only one branch is instantiated for each T. An enum
    // therefore never needs a QVariant metatype of its own.
    if constexpr (std::is_enum_v<T>)
        return int(value);
    else
        return QVariant::fromValue(value);
}

// One instantiation per getter gives a separate function with the plain signature QVariant(),
// which the table can hold as an ordinary function pointer. For example,
// get_as_variant<&S::get_radius> calls Settings::get_radius() and wraps the int it returns.
template <auto Get> QVariant get_as_variant()
{
    return as_variant(Get());
}

// Takes the setter's parameter type from its function pointer. std::decay_t strips const and & so
// the variant is read as the bare type: a setter taking const QColor & reads
// value.value<QColor>().
template <class Arg> void call_with(void (*set)(Arg), const QVariant &value)
{
    using T = std::decay_t<Arg>;
    // This mirrors as_variant. The int stored for an enum is cast back to that enum before the
    // setter is called.
    if constexpr (std::is_enum_v<T>)
        set(T(value.toInt()));
    else
        set(value.value<T>());
}

// One instantiation per setter gives a plain void(const QVariant &) function for the table. It
// passes the setter on to call_with because Set, as an auto template parameter, does not expose
// its parameter type for direct deduction.
template <auto Set> void set_from_variant(const QVariant &value)
{
    call_with(Set, value);
}

// The separator shows as its character, empty for none; it is stored as one
// Latin-1 byte (the line edit's validator lets through no other).
QVariant separator_text()
{
    // A zero byte stands for "no separator".
    const char sep = Settings::get_separate_char();
    // The uchar cast keeps bytes above 127 from being sign-extended. A byte 0xE9 becomes QChar
    // U+00E9, not a negative value.
    return sep ? QString(QChar(uchar(sep))) : QString();
}

void set_separator_text(const QVariant &value)
{
    // Only the first character counts. Any further text in the line edit is ignored here.
    const QString text = value.toString();
    // Empty text stores 0, which separator_text shows as empty again on the next fill.
    // QChar::toLatin1 also yields 0 for a character outside Latin-1, so such a character would be
    // stored as "none".
    Settings::set_separate_char(text.isEmpty() ? 0 : text.at(0).toLatin1());
}

} // namespace

// The table is a function-local static, built once on the first call and kept until exit. Each row
// gives the control's object name, its kind and its tip, then optionally a getter, a setter and a
// SettingWin member to run after a change. Rows written with SHOW, or with no functions at all,
// are not written through the table; their controls have dedicated slots or serve only for tips
// and kind.
const QVector<SettingBinding> &SettingWin::bindings()
{
    using K = ControlKind;
    using S = Settings;
// Expands to two initializers, the getter and the setter wrappers. One macro thus fills both of a
// row's function fields.
#define BIND(getter, setter) &get_as_variant<&S::getter>, &set_from_variant<&S::setter>
// Gives a getter and a null setter. The control is filled from the working copy, but a change is
// handled by its own slot rather than by the table.
#define SHOW(getter) &get_as_variant<&S::getter>, nullptr
    // Two row shapes need care. The three single-key lists have a setter but no getter, so they
    // are written through the table while update_single_key_lists fills them. btnCandiBg appears
    // twice, once as a colour button and once as an image button, one row for each background
    // kind.
    static const QVector<SettingBinding> table = {
        // Common.
        {"ckbCodeRemind", K::Check, tip(1001), BIND(get_codeRemind_flg, set_codeRemind_flg)},
        {"ckbSpaceFullWhenCharHalf", K::Check, tip(1002),
         BIND(get_spaceFullWhenCharHalf_flg, set_spaceFullWhenCharHalf_flg)},
        {"ckbWordThink", K::Check, tip(1003), BIND(get_wordThink_flg, set_wordThink_flg)},
        {"ckbSmartMark", K::Check, tip(1004), BIND(get_smartMark_flg, set_smartMark_flg)},
        {"ckbRemindExistWord", K::Check, tip(1005),
         BIND(get_remindExistWord_flg, set_remindExistWord_flg)},
        {"ckbAlertWhenEmptyCode", K::Check, tip(1006),
         BIND(get_alertWhenEmptyCode_flg, set_alertWhenEmptyCode_flg)},
        {"ckbUseAudioFile", K::Check, tip(1007), BIND(get_useAudioFile_flg, set_useAudioFile_flg)},
        {"ckbAutoAdjustFreq", K::Check, tip(1008),
         BIND(get_autoAdjustFreq_flg, set_autoAdjustFreq_flg)},

        // Advanced.
        {"ckbShiftCommitChar", K::Check, tip(1101),
         BIND(get_shiftCommitChar_flg, set_shiftCommitChar_flg)},
        {"ckbInputStatistic", K::Check, hidden(1102),
         BIND(get_inputStatistic_flg, set_inputStatistic_flg)},
        {"ckbTypeEffect", K::Check, tip(1103), BIND(get_typeEffect_flg, set_typeEffect_flg)},
        {"ckbRepeatCalib", K::Check, tip(1104), BIND(get_recodetCalib_flg, set_recodeCalib_flg)},
        // The item index is the value the engine reads (see AutoWordGroupOpt).
        {"ckbAutoWordGroup", K::ComboIndex, tip(1105),
         BIND(get_autoWordGroupOpt_flg, set_autoWordGroupOpt_flg)},

        // Others.
        {"ledtAutoToEnStr", K::LineText, tip(1201), BIND(get_autoToEn_str, set_autoToEn_str)},
        {"ckbAutoHalfMarkAfterNum", K::Check, kNoTip,
         BIND(get_autoToHalfMark_flg, set_autoToHalfMark_flg)},
        {"ledtAutoToHalf", K::LineText, tip(1202), BIND(get_autoToHalf_mark, set_autoToHalf_mark)},

        // Interface.
        {"ckbAutoLocate", K::Check, hidden(1302),
         BIND(get_toolbar_auto_locate_flg, set_toolbar_auto_locate_flg)},
        {"ckbAutoExtend", K::Check, tip(1304),
         BIND(get_toolbar_auto_expand_flg, set_toolbar_auto_expand_flg)},
        {"ckbEnableUiAudioEffect", K::Check, tip(1305),
         BIND(get_ui_audio_effect_flg, set_ui_audio_effect_flg)},
        {"ckbDispRealHelp", K::Check, tip(1306),
         BIND(get_show_realtime_help_flg, set_show_realtime_help_flg)},
        {"ckbHideToolbar", K::Check, tip(1307), BIND(get_hide_toolbar_flg, set_hide_toolbar_flg)},
        {"spbToolbarTransparency", K::Spin, tip(1308),
         BIND(get_toolbar_transparency, set_toolbar_transparency)},
        // The skin scan fills it ("跟随系统" stores its reserved id, each skin
        // its name); choosing redraws the previews.
        {"cmbSkinSelect", K::ComboText, tip(1301)},
        {"cmbWhenLossLocation", K::ComboIndex, hidden(1303)}, // hidden, edits nothing

        // Candidate window.
        {"cmbCandiWinMode", K::ComboIndex, tip(1401),
         BIND(get_candidate_win_disp_mode, set_candidate_win_disp_mode)},
        {"ledtSeparateChar", K::LineText, tip(1402), &separator_text, &set_separator_text},
        // Gradient and picture exclude each other and switch the buttons.
        {"ckbUseGradientBgColor", K::Check, tip(1403), SHOW(get_use_gradient_color_flg)},
        {"ckbUseBgImage", K::Check, tip(1404), SHOW(get_use_bg_image_flg)},
        {"ckbUseTile", K::Check, tip(1405), BIND(get_bg_image_tiled_flg, set_bg_image_tiled_flg),
         &SettingWin::update_fram_candidate_win},
        {"spbCornerRadian", K::Spin, tip(1406), BIND(get_radius, set_radius),
         &SettingWin::update_fram_candidate_win},
        {"spbCandiTransparency", K::Spin, tip(1407),
         BIND(get_candi_win_transparency, set_candi_win_transparency)},
        {"spbCandiItemNum", K::Spin, tip(1408),
         BIND(get_candidate_word_count, set_candidate_word_count)},
        {"spbCandiCharNum", K::Spin, tip(1409), BIND(get_candi_char_count, set_candi_char_count)},
        {"btnCandiFont", K::FontButton, tip(1410),
         BIND(get_candidate_text_font, set_candidate_text_font)},
        // Background colour or picture, whichever the background is.
        {"btnCandiBg", K::ColourButton, tip(1411)},
        {"btnCandiBg", K::ImageButton, tip(1411)},
        {"btnCandiBgColor0", K::ColourButton, tip(1412),
         BIND(get_gradient_color0, set_gradient_color0), &SettingWin::update_fram_candidate_win},
        {"btnCandiBgColor1", K::ColourButton, tip(1413),
         BIND(get_gradient_color1, set_gradient_color1), &SettingWin::update_fram_candidate_win},
        {"btnCandiBorderColor", K::ColourButton, tip(1414),
         BIND(get_border_color, set_border_color), &SettingWin::update_fram_candidate_win},
        {"btnCandiAutoWord", K::ColourButton, tip(1415),
         BIND(get_candidate_word_text_color, set_candidate_word_text_color),
         &SettingWin::update_fram_candidate_win},
        {"btnCandiPrompt", K::ColourButton, tip(1416),
         BIND(get_candidate_prompt_text_color, set_candidate_prompt_text_color),
         &SettingWin::update_fram_candidate_win},

        // Candidate options; the two key lists ask before a clashing choice.
        {"cmb23RecodeSelect", K::ComboIndex, tip(1509), SHOW(get_recode_select_key)},
        {"cmbPrevNextPage", K::ComboIndex, tip(1510), SHOW(get_candi_page_key)},
        {"ckbCursorFollow", K::Check, tip(1503),
         BIND(get_cursor_follow_flg, set_candiWin_follow_flg)},
        {"ckbHideCandiChinese", K::Check, tip(1504),
         BIND(get_hide_candiWin_flg, set_hide_candiWin_flg)},
        {"ckbDispOpPrompt", K::Check, tip(1505),
         BIND(get_show_op_remind_info_flg, set_show_op_remind_info_flg)},
        {"ckbShiftSelectRecode", K::Check, hidden(1506),
         BIND(get_shift_select_recode_flg, set_shift_select_recode_flg)},

        // Shortcuts. The three convenience keys list only the keys the other
        // two leave free, so each choice rebuilds the three lists.
        {"ckbDisableFullHalfKey", K::Check, tip(1604),
         BIND(get_disableFullHalfSwitchShortcutkey_flg, set_disableFullHalfSwitchShortcutkey_flg)},
        {"ckbDisableAllShortcutKey", K::Check, tip(1603),
         BIND(get_disableAllCsk_flg, set_disableAllCsk_flg), &SettingWin::enable_function_keys},
        {"cmbSwitchCnEn", K::ComboIndex, tip(1608), SHOW(get_ceSwitchShortcutkey_shortcutkey)},
        {"cmbShortcutKey", K::FunctionKey, tip(1602)},
        {"cmbTmpEnglish", K::ComboText, tip(1605), nullptr,
         &set_from_variant<&S::set_tmp_english_shortcutkey>, &SettingWin::update_single_key_lists},
        {"cmbShortcutInput", K::ComboText, tip(1606), nullptr,
         &set_from_variant<&S::set_shortcut_input_shortcutkey>,
         &SettingWin::update_single_key_lists},
        {"cmbTmpPinyin", K::ComboText, tip(1607), nullptr,
         &set_from_variant<&S::set_tmp_pinyin_shortcutkey>, &SettingWin::update_single_key_lists},
        {"btnRestoreShortcutKey", K::Button},

        // Custom symbol keys, and the page mode (not stored).
        {"customCharKeyboard", K::CustomKey},
        {"customMarkKeyboard", K::CustomKey},
        {"btnSettingOption", K::Button},
    };
#undef BIND
#undef SHOW
    // The vector is const and never rebuilt after the first call. Pointers to its rows, such as
    // those kept alongside the bound controls, therefore stay valid for the whole process.
    return table;
}
