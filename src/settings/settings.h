// The settings store: every user option of the panel and of the engine, kept
// in ~/.local/tarnel/config/config.ini (which the engine reads too) and
// mirrored into fcitx's own configuration files.
//
// Each group lives twice (settingrecords.h): a committed copy equal to the
// file and a working copy that the setters change and the getters return. A full save commits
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

    // ---- the rows of settings.def ----------------------------------------------
    // A getter returns the working copy's field; a setter stores the value
    // there and marks the change (for OK to also send ReloadConfig when the
    // row says the engine or fcitx reads it).
#define SETTING(record, Type, field, getter, setter, Form, restore, absent, lo, hi, mark)          \
    static Type getter();                                                                          \
    static void setter(SettingArg<Type> value);
#define SETTING_FIELD(record, Type, field, Form, restore, absent, lo, hi, mark)
#include "settings/settings.def"

    // ---- group Others --------------------------------------------------------
    static QString get_autoToEn_str();
    static void set_autoToEn_str(const QString &str); // stored trimmed
    static QString get_autoToHalf_mark();
    static void set_autoToHalf_mark(const QString &mark); // stored trimmed

    // ---- group Ui --------------------------------------------------------------
    static QString get_cur_skin_id();
    static void set_cur_skin_id(const QString &id);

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

    static QStringList s_lexiconList;
    static QStringList s_skinList;
    static bool s_settingDataIsChanged;
    static bool s_needNotifyFcitx;

    static QMap<SingleShortcutKey, QString> s_singleShortcutKeyName;
    static QMap<SingleShortcutKey, QString> s_singleShortcutKeyName_1;
    static QMap<CombineShortcutKey, QString> s_combineShortcutKeyName;
    static QMap<CombineShortcutKey, QString> s_combineShortcutKeyName_1;
    static QMap<CnEnSwitchShortcutKey, QString> s_cnEnSwitchShortcutKeyName;

private:
    static void restore_rows(bool (*wanted)(const SettingKey &));
    // Commits one key's working value and writes that key alone.
    static void commit_and_write_one(const char *group, const char *key);
    static void read_all_groups(class QSettings &ini);
    static void write_all_groups(class QSettings &ini);
    static void set_single_key_by_display_name(SingleShortcutKey SettingShortcutKey::*field,
                                               const QString &displayName);
};

// The one object that sends the store's signals.
extern Settings g_settings;
