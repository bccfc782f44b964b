// Reading and writing config.ini.
#include "settings/settings.h"

#include <QDir>
#include <QSettings>

QString Settings::config_file_path()
{
    return QString::fromLocal8Bit(qgetenv("HOME")) +
           QStringLiteral("/.local/tarnel/config/config.ini");
}

void Settings::read_all_groups(QSettings &) {}
void Settings::write_all_groups(QSettings &) {}

void Settings::load_all_setting_data_from_file()
{
    slot_restore_default_all_config();
    copy_all_buffer_to_setting_data();
    copy_all_setting_data_to_buffer();
}

void Settings::save_all_setting_data_to_file()
{
    if (!s_settingDataIsChanged)
        return;
    s_settingDataIsChanged = false;
    copy_all_buffer_to_setting_data();
    emit g_settings.signal_setting_data_changed_to_local();
    if (s_needNotifyFcitx) {
        s_needNotifyFcitx = false;
        emit g_settings.signal_setting_data_changed_to_fcitx();
    }
}

QStringList Settings::scan_exist_lexicon()
{
    return {};
}
QStringList Settings::scan_exist_skin()
{
    return {};
}

void Settings::save_cur_skin_id_to_file()
{
    emit g_settings.signal_setting_data_changed_to_local();
}
void Settings::save_hide_toolbar_flg_to_file()
{
    emit g_settings.signal_setting_data_changed_to_local();
}
void Settings::save_hide_candiwin_flg_to_file()
{
    emit g_settings.signal_setting_data_changed_to_local();
}
void Settings::save_smart_mark_flg_to_file() {}
void Settings::save_recode_calib_flg_to_file() {}
void Settings::save_cur_used_lexicon_to_file(const QString &) {}
void Settings::save_userWord_change_flg_to_file(int) {}
void Settings::save_quickTable_change_flg_to_file(int) {}
void Settings::save_ime_table_changed_flg_to_file(int) {}
void Settings::save_inputmethod_flg_to_file(InputMode) {}
void Settings::save_char_trad_flg_to_file(CharFontMode) {}
void Settings::save_charSet_flg_to_file(int) {}
void Settings::save_vk_mode_flg_to_file(int) {}

void Settings::save_setting_to_fcitx_config_file() {}
void Settings::save_common_setting_to_fcitx_config_file() {}
void Settings::save_simpTradSwitchEnable_to_fcitx_config_file(bool) {}
void Settings::save_clipboard_disable_key_to_fcitx_config_file() {}
void Settings::save_quickEenglish_shortcutKey_to_fcitx_config_file() {}
void Settings::save_autoToEnglish_str_to_fcitx_config_file() {}
