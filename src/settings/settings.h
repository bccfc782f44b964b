// The settings store: every user option of the panel and of the engine, kept
// in ~/.local/tarnel/config/config.ini (which the engine reads too) and
// mirrored into fcitx's own configuration files.
//
// Each group lives twice: a committed copy equal to the file and a working
// copy that the setters change and the getters return. A full save commits
// the working copy and rewrites the file; the single-key writers commit and
// write one key. Everything is static; the one object g_settings only sends
// the two signals.
//
// Start-up calls init_const_data_member() and then
// load_all_setting_data_from_file() before any window exists.
#pragma once

#include "settings/fcitx5config.h"
#include "settings/settingkeys.h"
#include "settings/settingtypes.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class Settings : public QObject
{
    Q_OBJECT

public:
    explicit Settings(QObject *parent = nullptr);

    // ---- start-up and whole-store operations -------------------------------
    // Fills the five key-name tables; call once before the first load.
    static void init_const_data_member();
    // Reads config.ini into the committed copy (or writes a complete default
    // file when there is none), brings fcitx's files in line and refreshes
    // the working copy. Emits nothing.
    static void load_all_setting_data_from_file();
    // Reads config.ini again after it was replaced behind the store's back
    // (a restore): both copies take the file's values, fcitx's files follow,
    // and the windows re-read what they show, as after a full save.
    static void reload_all_setting_data_from_file();
    // Commits the working copy and rewrites config.ini and fcitx's files;
    // does nothing at all when no setter ran since the last commit/refresh.
    static void save_all_setting_data_to_file();
    // Working copy -> committed copy (marks unchanged).
    static void copy_all_buffer_to_setting_data();
    // Committed copy -> working copy, clears both marks.
    static void copy_all_setting_data_to_buffer();
    // Runs the five fcitx writers (clipboard, main file, AutoEng.dat,
    // quick phrase, simplified/traditional with false).
    static void save_setting_to_fcitx_config_file();
    // The same settings for fcitx 5, from the committed copy, as its
    // controller's SetConfig takes them (fcitx5config.h).
    static QVector<Fcitx5ConfigChange> fcitx5_config_changes();

    // Path of config.ini: $HOME/.local/tarnel/config/config.ini
    static QString config_file_path();

    // ---- group Common --------------------------------------------------------
    static bool get_codeRemind_flg();
    static void set_codeRemind_flg(bool flg);
    static bool get_spaceFullWhenCharHalf_flg();
    static void set_spaceFullWhenCharHalf_flg(bool flg);
    static bool get_wordThink_flg();
    static void set_wordThink_flg(bool flg);
    static bool get_smartMark_flg();
    static void set_smartMark_flg(bool flg);
    static bool get_remindExistWord_flg();
    static void set_remindExistWord_flg(bool flg);
    static bool get_alertWhenEmptyCode_flg();
    static void set_alertWhenEmptyCode_flg(bool flg);
    static bool get_useAudioFile_flg();
    static void set_useAudioFile_flg(bool flg);
    static bool get_autoAdjustFreq_flg();
    static void set_autoAdjustFreq_flg(bool flg);

    // ---- group Advanced ------------------------------------------------------
    static bool get_shiftCommitChar_flg();
    static void set_shiftCommitChar_flg(bool flg);
    static bool get_inputStatistic_flg();
    static void set_inputStatistic_flg(bool flg);
    static bool get_typeEffect_flg();
    static void set_typeEffect_flg(bool flg);
    static bool get_recodetCalib_flg();
    static void set_recodeCalib_flg(bool flg);
    static AutoWordGroupOpt get_autoWordGroupOpt_flg();
    static void set_autoWordGroupOpt_flg(AutoWordGroupOpt opt);

    // ---- group Others --------------------------------------------------------
    static QString get_autoToEn_str();
    static void set_autoToEn_str(const QString &str); // stored trimmed
    static QString get_autoToHalf_mark();
    static void set_autoToHalf_mark(const QString &mark); // stored trimmed
    static bool get_autoToHalfMark_flg();
    static void set_autoToHalfMark_flg(bool flg);

    // ---- group Ui --------------------------------------------------------------
    static QString get_cur_skin_id();
    static void set_cur_skin_id(const QString &id);
    static bool get_toolbar_auto_locate_flg();
    static void set_toolbar_auto_locate_flg(bool flg);
    static bool get_toolbar_auto_expand_flg();
    static void set_toolbar_auto_expand_flg(bool flg);
    static bool get_ui_audio_effect_flg();
    static void set_ui_audio_effect_flg(bool flg);
    static bool get_show_realtime_help_flg();
    static void set_show_realtime_help_flg(bool flg);
    static bool get_hide_toolbar_flg();
    static void set_hide_toolbar_flg(bool flg);
    static int get_toolbar_transparency();
    static void set_toolbar_transparency(int transparency);

    // ---- group CandidateWinUi ------------------------------------------------
    static CandiWinDispMode get_candidate_win_disp_mode();
    static void set_candidate_win_disp_mode(CandiWinDispMode mode);
    static char get_separate_char();
    static void set_separate_char(char ch);
    static bool get_use_gradient_color_flg();
    static void set_use_gradient_color_flg(bool flg);
    static bool get_use_bg_image_flg();
    static void set_use_bg_image_flg(bool flg);
    static bool get_bg_image_tiled_flg();
    static void set_bg_image_tiled_flg(bool flg);
    static int get_radius();
    static void set_radius(int radius);
    static int get_candi_win_transparency();
    static void set_candi_win_transparency(int transparency);
    static int get_candidate_word_count();
    static void set_candidate_word_count(int count);
    static int get_candi_char_count();
    static void set_candi_char_count(int count);
    static QFont get_candidate_text_font();
    static void set_candidate_text_font(const QFont &font);
    static QColor get_bg_color();
    static void set_bg_color(const QColor &color);
    static QColor get_gradient_color0();
    static void set_gradient_color0(const QColor &color);
    static QColor get_gradient_color1();
    static void set_gradient_color1(const QColor &color);
    static QColor get_border_color();
    static void set_border_color(const QColor &color);
    static QString get_bg_image();
    static void set_bg_image(const QString &path);
    static QColor get_candidate_word_text_color();
    static void set_candidate_word_text_color(const QColor &color);
    static QColor get_candidate_prompt_text_color();
    static void set_candidate_prompt_text_color(const QColor &color);

    // ---- group CandidateWinOptions -------------------------------------------
    // Setting the select or page key also sets the pair of KEY_ names that the
    // engine reads (secondRecodeKey/thirdRecodeKey, prevPageKey/nextPageKey).
    static RcodeSelectShortcutKey get_recode_select_key();
    static void set_recode_select_key(RcodeSelectShortcutKey key);
    static CandiPageShortcutKey get_candi_page_key();
    static void set_candi_page_key(CandiPageShortcutKey key);
    static QString get_second_recode_key_name();
    static QString get_third_recode_key_name();
    static QString get_prev_page_key_name();
    static QString get_next_page_key_name();
    static bool get_cursor_follow_flg();
    static void set_candiWin_follow_flg(bool flg);
    static bool get_hide_candiWin_flg();
    static void set_hide_candiWin_flg(bool flg);
    static bool get_show_op_remind_info_flg();
    static void set_show_op_remind_info_flg(bool flg);
    static bool get_shift_select_recode_flg();
    static void set_shift_select_recode_flg(bool flg);

    // ---- group ShortcutKey -----------------------------------------------------
    // Display name of a convenience key ("禁止", "分号( ; )", ...); empty
    // outside the table.
    static QString get_singleShortcutKey_name(SingleShortcutKey key);
    // Stored name of a convenience key (its character code: "59"); empty
    // outside the table.
    static QString get_singleShortcutKey_name_1(SingleShortcutKey key);
    // Display name ("禁止", "Esc", "a") and stored name ("KEY_NONE",
    // "KEY_ESC", "KEY_A") of a Ctrl key; empty outside the table.
    static QString get_combineShortcutKey_name(CombineShortcutKey key);
    static QString get_combineShortcutKey_name_1(CombineShortcutKey key);
    // Stored name of a switch key ("KEY_SHIFT"); empty outside the table.
    static QString get_cnEnSwitchShortcutKey_name_1(CnEnSwitchShortcutKey key);
    // Display texts of the settings window's lists, index = enum value.
    static QStringList get_cnEnSwitchShortcutKey_display_names(); // "禁用", "左Shift", ...
    static QStringList get_recodeSelectShortcutKey_display_names(); // "无", "分号，单引号", ...
    static QStringList get_candiPageShortcutKey_display_names();    // "减号，等号", ...
    static QStringList get_customShortcutFunction_display_names(); // "反查编码", ...
    // config.ini key of a function ("backFindCode"); empty outside the table.
    static QString get_customShortcutFunction_key(CustomShortcutFunction func);

    // Stored name -> value; anything unknown gives value 0.
    static SingleShortcutKey convert_name_to_singleShortcutKey(const QString &name);
    static CombineShortcutKey convert_name_to_combineShortcutKey(const QString &name);
    static CnEnSwitchShortcutKey convert_name_to_cnEnSwitchShortcutKey(const QString &name);

    static CombineShortcutKey get_customShortcutFunc_shortcutkey(CustomShortcutFunction func);
    static void set_customShortcutFunc_shortcutkey(CustomShortcutFunction func,
                                                   CombineShortcutKey key);
    // "无" for no key, otherwise "Ctrl+" and the display name ("Ctrl+Esc").
    static QString get_customShortcutFunc_shortcutkey_name(CustomShortcutFunction func);

    static SingleShortcutKey get_tmp_english_shortcutkey();
    static SingleShortcutKey get_quick_input_shortcutkey();
    static SingleShortcutKey get_tmp_pinyin_shortcutkey();
    // These take a display name; an unknown one changes nothing.
    static void set_tmp_english_shortcutkey(const QString &displayName);
    static void set_shortcut_input_shortcutkey(const QString &displayName);
    static void set_tmp_pinyin_shortcutkey(const QString &displayName);

    static CnEnSwitchShortcutKey get_ceSwitchShortcutkey_shortcutkey();
    static void set_ceSwitchShortcutkey_shortcutkey(CnEnSwitchShortcutKey key);
    static bool get_disableFullHalfSwitchShortcutkey_flg();
    static void set_disableFullHalfSwitchShortcutkey_flg(bool flg);
    static bool get_disableAllCsk_flg();
    static void set_disableAllCsk_flg(bool flg);

    static void restore_default_shortcutkey();
    static void restore_default_customkey();

    // ---- custom symbol keys (groups CoustomChar, CoustomMark) ----------------
    // Working copy (the settings window's pickers). Out of range: empty.
    static CustomKeyValue get_custom_key_info(SymbolKeyIdx idx);
    // Committed copy (the user-symbol layout of the virtual keyboard).
    static CustomKeyValue get_custom_key_info_(SymbolKeyIdx idx);
    static void set_custom_key_info(SymbolKeyIdx idx, const CustomKeyValue &value);
    // The two valueList strings, built from / parsed into the committed copy.
    static QString get_custom_char_value();
    static QString get_custom_mark_value();
    static void set_custom_char_value(const QString &value);
    static void set_custom_mark_value(const QString &value);

    // ---- lexicons and skins ----------------------------------------------------
    // Name of the lexicon in use. Safe to call from any thread.
    static QString get_cur_used_lexicon();
    static QStringList get_exist_lexicon();
    static void save_exist_lexicon(const QStringList &list);
    static QStringList get_exist_skin();
    static void save_exist_skin(const QStringList &list);
    // The scans whose results the two lists hold: sub-directories of
    // ~/.local/tarnel/data/mb holding both corelex.mb and attach.mb, and of
    // ~/.local/tarnel/skin holding skin.ini, sorted by name ignoring case.
    // They only scan; the caller stores the result with save_exist_*().
    static QStringList scan_exist_lexicon();
    static QStringList scan_exist_skin();

    // ---- settings window page mode ---------------------------------------------
    static void switch_group_mode();
    static bool is_show_all_group();

    // ---- single-key writers ------------------------------------------------------
    static void save_cur_skin_id_to_file();
    static void save_hide_toolbar_flg_to_file();
    static void save_hide_candiwin_flg_to_file();
    static void save_smart_mark_flg_to_file();
    static void save_recode_calib_flg_to_file();
    static void save_cur_used_lexicon_to_file(const QString &name);
    static void save_userWord_change_flg_to_file(int flg);
    static void save_quickTable_change_flg_to_file(int flg);
    static void save_ime_table_changed_flg_to_file(int flg);
    static void save_inputmethod_flg_to_file(InputMode mode);
    static void save_char_trad_flg_to_file(CharFontMode mode);
    static void save_charSet_flg_to_file(int charSet);
    static void save_vk_mode_flg_to_file(int vkMode);

    // ---- fcitx configuration writers -------------------------------------------
    static void save_common_setting_to_fcitx_config_file();
    static void save_simpTradSwitchEnable_to_fcitx_config_file(bool enable);
    static void save_clipboard_disable_key_to_fcitx_config_file();
    static void save_quickEenglish_shortcutKey_to_fcitx_config_file();
    static void save_autoToEnglish_str_to_fcitx_config_file();

signals:
    // After a full save and after the skin / hide-toolbar / hide-candidate
    // window writers: the windows re-read what they show.
    void signal_setting_data_changed_to_local();
    // After a full save that changed something the engine reads: fcitx and
    // the engine must reload their configuration.
    void signal_setting_data_changed_to_fcitx();

public slots:
    static void slot_restore_default_all_config();

protected:
    static void mark_changed();
    static void mark_notify();

    static SettingCommon s_common, s_commonBuf;
    static SettingAdvance s_advance, s_advanceBuf;
    static SettingOthers s_others, s_othersBuf;
    static SettingUi s_ui, s_uiBuf;
    static SettingCandidateWinUi s_candidateWinUi, s_candidateWinUiBuf;
    static SettingCandidateWinOption s_candidateWinOption, s_candidateWinOptionBuf;
    static SettingShortcutKey s_shortcutKey, s_shortcutKeyBuf;
    static SettingCustomKey s_customKey[SYMBOL_KEY_COUNT];
    static SettingCustomKey s_customKeyBuf[SYMBOL_KEY_COUNT];
    static bool s_miscSetting;
    static QString s_curUsedLexicon;
    static QStringList s_lexiconList;
    static QStringList s_skinList;
    static bool s_isShowAllGroup, s_isShowAllGroupBuf;
    static bool s_settingDataIsChanged;
    static bool s_needNotifyFcitx;

    static QMap<SingleShortcutKey, QString> s_singleShortcutKeyName;
    static QMap<SingleShortcutKey, QString> s_singleShortcutKeyName_1;
    static QMap<CombineShortcutKey, QString> s_combineShortcutKeyName;
    static QMap<CombineShortcutKey, QString> s_combineShortcutKeyName_1;
    static QMap<CnEnSwitchShortcutKey, QString> s_cnEnSwitchShortcutKeyName;

private:
    // The key table reaches the fields of both copies.
    friend const QVector<SettingKey> &setting_keys();

    static void restore_rows(bool (*wanted)(const SettingKey &));
    static void copy_records(SettingCopy to);
    // Commits one key's working value and writes that key alone.
    static void commit_and_write_one(const char *group, const char *key);
    static void read_all_groups(class QSettings &ini);
    static void write_all_groups(class QSettings &ini);
    static void set_single_key_by_display_name(SingleShortcutKey SettingShortcutKey::*field,
                                               const QString &displayName);
};

// The one object that sends the store's signals.
extern Settings g_settings;
