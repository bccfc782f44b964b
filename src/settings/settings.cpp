// The store's data, its getters and setters and the whole-store operations.
#include "settings/settings.h"

#include "skin/skinchoice.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

Settings g_settings;

SettingCommon Settings::s_common, Settings::s_commonBuf;
SettingAdvance Settings::s_advance, Settings::s_advanceBuf;
SettingOthers Settings::s_others, Settings::s_othersBuf;
SettingUi Settings::s_ui, Settings::s_uiBuf;
SettingCandidateWinUi Settings::s_candidateWinUi, Settings::s_candidateWinUiBuf;
SettingCandidateWinOption Settings::s_candidateWinOption, Settings::s_candidateWinOptionBuf;
SettingShortcutKey Settings::s_shortcutKey, Settings::s_shortcutKeyBuf;
SettingCustomKey Settings::s_customKey[SYMBOL_KEY_COUNT];
SettingCustomKey Settings::s_customKeyBuf[SYMBOL_KEY_COUNT];
bool Settings::s_miscSetting = false;
QString Settings::s_curUsedLexicon;
QStringList Settings::s_lexiconList;
QStringList Settings::s_skinList;
bool Settings::s_isShowAllGroup = false;
bool Settings::s_isShowAllGroupBuf = false;
bool Settings::s_settingDataIsChanged = false;
bool Settings::s_needNotifyFcitx = false;

// The backup worker reads the current lexicon name from its own thread while
// the main thread may be switching lexicons; a QString is not safe to read
// while another thread assigns it, so the name has a lock of its own.
QMutex &lexicon_name_mutex()
{
    static QMutex mutex;
    return mutex;
}

Settings::Settings(QObject *parent) : QObject(parent) {}

void Settings::mark_changed()
{
    s_settingDataIsChanged = true;
}

void Settings::mark_notify()
{
    s_settingDataIsChanged = true;
    s_needNotifyFcitx = true;
}

// Getter/setter pairs that differ only in field and mark.
#define SETTINGS_FLAG(getter, setter, group, field, mark)                                          \
    bool Settings::getter()                                                                        \
    {                                                                                              \
        return group##Buf.field;                                                                   \
    }                                                                                              \
    void Settings::setter(bool flg)                                                                \
    {                                                                                              \
        group##Buf.field = flg;                                                                    \
        mark();                                                                                    \
    }

#define SETTINGS_VALUE(type, argtype, getter, setter, group, field, mark)                          \
    type Settings::getter()                                                                        \
    {                                                                                              \
        return group##Buf.field;                                                                   \
    }                                                                                              \
    void Settings::setter(argtype value)                                                           \
    {                                                                                              \
        group##Buf.field = value;                                                                  \
        mark();                                                                                    \
    }

SETTINGS_FLAG(get_codeRemind_flg, set_codeRemind_flg, s_common, codeRemind, mark_notify)
SETTINGS_FLAG(get_spaceFullWhenCharHalf_flg, set_spaceFullWhenCharHalf_flg, s_common,
              spaceFullWhenCharHalf, mark_notify)
SETTINGS_FLAG(get_wordThink_flg, set_wordThink_flg, s_common, wordThink, mark_notify)
SETTINGS_FLAG(get_smartMark_flg, set_smartMark_flg, s_common, smartMark, mark_notify)
SETTINGS_FLAG(get_remindExistWord_flg, set_remindExistWord_flg, s_common, remindExistWord,
              mark_notify)
SETTINGS_FLAG(get_alertWhenEmptyCode_flg, set_alertWhenEmptyCode_flg, s_common, alertWhenEmptyCode,
              mark_notify)
SETTINGS_FLAG(get_useAudioFile_flg, set_useAudioFile_flg, s_common, useAudioFile, mark_changed)
SETTINGS_FLAG(get_autoAdjustFreq_flg, set_autoAdjustFreq_flg, s_common, autoAdjustFreq, mark_notify)

SETTINGS_FLAG(get_shiftCommitChar_flg, set_shiftCommitChar_flg, s_advance, shiftCommitChar,
              mark_notify)
SETTINGS_FLAG(get_inputStatistic_flg, set_inputStatistic_flg, s_advance, inputStatistic,
              mark_notify)
SETTINGS_FLAG(get_typeEffect_flg, set_typeEffect_flg, s_advance, typeEffect, mark_notify)
SETTINGS_FLAG(get_recodetCalib_flg, set_recodeCalib_flg, s_advance, recodeCalib, mark_notify)
SETTINGS_VALUE(AutoWordGroupOpt, AutoWordGroupOpt, get_autoWordGroupOpt_flg,
               set_autoWordGroupOpt_flg, s_advance, autoWordGroupOpt, mark_notify)

QString Settings::get_autoToEn_str()
{
    return s_othersBuf.autoToEnStr;
}
void Settings::set_autoToEn_str(const QString &str)
{
    s_othersBuf.autoToEnStr = str.trimmed();
    mark_notify();
}
QString Settings::get_autoToHalf_mark()
{
    return s_othersBuf.autoToHalfMark;
}
void Settings::set_autoToHalf_mark(const QString &mark)
{
    s_othersBuf.autoToHalfMark = mark.trimmed();
    mark_notify();
}
SETTINGS_FLAG(get_autoToHalfMark_flg, set_autoToHalfMark_flg, s_others, autoToHalfMarkFlg,
              mark_notify)

QString Settings::get_cur_skin_id()
{
    return s_uiBuf.curSkinId;
}
void Settings::set_cur_skin_id(const QString &id)
{
    // The id names a directory under skin/ (or is "follow the desktop"):
    // whoever passes it, it must not lead anywhere else.
    s_uiBuf.curSkinId = valid_skin_choice_or_default(id, QStringLiteral("Ui/curSkinId"));
    mark_changed();
}
SETTINGS_FLAG(get_toolbar_auto_locate_flg, set_toolbar_auto_locate_flg, s_ui, toolbarAutoLocate,
              mark_changed)
SETTINGS_FLAG(get_toolbar_auto_expand_flg, set_toolbar_auto_expand_flg, s_ui, toolbarAutoExpand,
              mark_changed)
SETTINGS_FLAG(get_ui_audio_effect_flg, set_ui_audio_effect_flg, s_ui, uiAudioEffect, mark_changed)
SETTINGS_FLAG(get_show_realtime_help_flg, set_show_realtime_help_flg, s_ui, showRealtimeHelp,
              mark_changed)
SETTINGS_FLAG(get_hide_toolbar_flg, set_hide_toolbar_flg, s_ui, hideToolbar, mark_changed)
SETTINGS_VALUE(int, int, get_toolbar_transparency, set_toolbar_transparency, s_ui,
               toolbarTransparency, mark_changed)

SETTINGS_VALUE(CandiWinDispMode, CandiWinDispMode, get_candidate_win_disp_mode,
               set_candidate_win_disp_mode, s_candidateWinUi, candiWinDispMode, mark_changed)
SETTINGS_VALUE(char, char, get_separate_char, set_separate_char, s_candidateWinUi, separateChar,
               mark_changed)
SETTINGS_FLAG(get_use_gradient_color_flg, set_use_gradient_color_flg, s_candidateWinUi,
              useGradientColor, mark_changed)
SETTINGS_FLAG(get_use_bg_image_flg, set_use_bg_image_flg, s_candidateWinUi, useBgImage,
              mark_changed)
SETTINGS_FLAG(get_bg_image_tiled_flg, set_bg_image_tiled_flg, s_candidateWinUi, enableTiled,
              mark_changed)
SETTINGS_VALUE(int, int, get_radius, set_radius, s_candidateWinUi, radius, mark_changed)
SETTINGS_VALUE(int, int, get_candi_win_transparency, set_candi_win_transparency, s_candidateWinUi,
               transparency, mark_changed)
SETTINGS_VALUE(int, int, get_candidate_word_count, set_candidate_word_count, s_candidateWinUi,
               candiWordCount, mark_notify)
SETTINGS_VALUE(int, int, get_candi_char_count, set_candi_char_count, s_candidateWinUi,
               candiCharCount, mark_changed)
SETTINGS_VALUE(QFont, const QFont &, get_candidate_text_font, set_candidate_text_font,
               s_candidateWinUi, candiTextFont, mark_changed)
SETTINGS_VALUE(QColor, const QColor &, get_bg_color, set_bg_color, s_candidateWinUi, bgColor,
               mark_changed)
SETTINGS_VALUE(QColor, const QColor &, get_gradient_color0, set_gradient_color0, s_candidateWinUi,
               gradientColor0, mark_changed)
SETTINGS_VALUE(QColor, const QColor &, get_gradient_color1, set_gradient_color1, s_candidateWinUi,
               gradientColor1, mark_changed)
SETTINGS_VALUE(QColor, const QColor &, get_border_color, set_border_color, s_candidateWinUi,
               borderColor, mark_changed)
SETTINGS_VALUE(QString, const QString &, get_bg_image, set_bg_image, s_candidateWinUi, bgImage,
               mark_changed)
SETTINGS_VALUE(QColor, const QColor &, get_candidate_word_text_color, set_candidate_word_text_color,
               s_candidateWinUi, candiWordTextColor, mark_changed)
SETTINGS_VALUE(QColor, const QColor &, get_candidate_prompt_text_color,
               set_candidate_prompt_text_color, s_candidateWinUi, candiPromptTextColor,
               mark_changed)

QString Settings::get_second_recode_key_name()
{
    return s_candidateWinOptionBuf.secondRecodeKey;
}
QString Settings::get_third_recode_key_name()
{
    return s_candidateWinOptionBuf.thirdRecodeKey;
}
QString Settings::get_prev_page_key_name()
{
    return s_candidateWinOptionBuf.prevPageKey;
}
QString Settings::get_next_page_key_name()
{
    return s_candidateWinOptionBuf.nextPageKey;
}
SETTINGS_FLAG(get_cursor_follow_flg, set_candiWin_follow_flg, s_candidateWinOption, cursorFollow,
              mark_changed)
SETTINGS_FLAG(get_hide_candiWin_flg, set_hide_candiWin_flg, s_candidateWinOption, hideCandiWin,
              mark_changed)
SETTINGS_FLAG(get_show_op_remind_info_flg, set_show_op_remind_info_flg, s_candidateWinOption,
              showOpRemindInfo, mark_changed)
SETTINGS_FLAG(get_shift_select_recode_flg, set_shift_select_recode_flg, s_candidateWinOption,
              shiftSelectRecode, mark_notify)

#undef SETTINGS_FLAG
#undef SETTINGS_VALUE

// ---- custom symbol keys ------------------------------------------------------

static bool valid_symbol_key(SymbolKeyIdx idx)
{
    return idx >= 0 && idx < SYMBOL_KEY_COUNT;
}

CustomKeyValue Settings::get_custom_key_info(SymbolKeyIdx idx)
{
    return valid_symbol_key(idx) ? s_customKeyBuf[idx] : CustomKeyValue();
}

CustomKeyValue Settings::get_custom_key_info_(SymbolKeyIdx idx)
{
    return valid_symbol_key(idx) ? s_customKey[idx] : CustomKeyValue();
}

void Settings::set_custom_key_info(SymbolKeyIdx idx, const CustomKeyValue &value)
{
    if (!valid_symbol_key(idx)) {
        qWarning() << "custom key index" << int(idx) << "is invalid!";
        return;
    }
    // The stored lists separate symbols by single spaces, so a symbol that
    // held one would shift every later key on the next load.
    auto bare = [](QString text) { return text.remove(QLatin1Char(' ')); };
    s_customKeyBuf[idx] = {bare(value.charNormal), bare(value.charShift), bare(value.markNormal),
                           bare(value.markShift)};
    mark_notify();
}

QString Settings::get_custom_char_value()
{
    return symbol_list(s_customKey, &SettingCustomKey::charNormal, &SettingCustomKey::charShift);
}

QString Settings::get_custom_mark_value()
{
    return symbol_list(s_customKey, &SettingCustomKey::markNormal, &SettingCustomKey::markShift);
}

void Settings::set_custom_char_value(const QString &value)
{
    parse_symbol_list(value, &SettingCustomKey::charNormal, &SettingCustomKey::charShift,
                      s_customKey);
}

void Settings::set_custom_mark_value(const QString &value)
{
    parse_symbol_list(value, &SettingCustomKey::markNormal, &SettingCustomKey::markShift,
                      s_customKey);
}

// ---- lexicons, skins, page mode --------------------------------------------

QString Settings::get_cur_used_lexicon()
{
    QMutexLocker lock(&lexicon_name_mutex());
    return s_curUsedLexicon;
}

QStringList Settings::get_exist_lexicon()
{
    return s_lexiconList;
}

void Settings::save_exist_lexicon(const QStringList &list)
{
    s_lexiconList = list;
}

QStringList Settings::get_exist_skin()
{
    return s_skinList;
}

void Settings::save_exist_skin(const QStringList &list)
{
    s_skinList = list;
}

void Settings::switch_group_mode()
{
    s_isShowAllGroupBuf = !s_isShowAllGroupBuf;
}

bool Settings::is_show_all_group()
{
    return s_isShowAllGroupBuf;
}

// ---- whole store -----------------------------------------------------------

// Every record of the store from the other copy into `to`.
void Settings::copy_records(SettingCopy to)
{
    const auto copy = [to](auto &committed, auto &working) {
        if (to == SettingCopy::Committed)
            committed = working;
        else
            working = committed;
    };
    copy(s_common, s_commonBuf);
    copy(s_advance, s_advanceBuf);
    copy(s_others, s_othersBuf);
    copy(s_ui, s_uiBuf);
    copy(s_candidateWinUi, s_candidateWinUiBuf);
    copy(s_candidateWinOption, s_candidateWinOptionBuf);
    copy(s_shortcutKey, s_shortcutKeyBuf);
    for (int i = 0; i < SYMBOL_KEY_COUNT; ++i)
        copy(s_customKey[i], s_customKeyBuf[i]);
    copy(s_isShowAllGroup, s_isShowAllGroupBuf);
}

void Settings::copy_all_buffer_to_setting_data()
{
    copy_records(SettingCopy::Committed);
}

void Settings::copy_all_setting_data_to_buffer()
{
    copy_records(SettingCopy::Working);
    s_settingDataIsChanged = false;
    s_needNotifyFcitx = false;
}

// The working copy of every row the filter picks takes its restore value.
void Settings::restore_rows(bool (*wanted)(const SettingKey &))
{
    for (const SettingKey &row : setting_keys())
        if (row.set && row.restore.isValid() && wanted(row))
            row.set(SettingCopy::Working, row.restore);
}

void Settings::slot_restore_default_all_config()
{
    restore_rows([](const SettingKey &) { return true; });
    mark_notify();
}
