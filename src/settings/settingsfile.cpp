// Loading and saving the whole store, the single-key writers and the
// lexicon and skin scans. How a row is spelled is settingcodec's; the file
// itself, its check and its guard are configfile's.
#include "settings/settings.h"

#include "common/datadir.h"
#include "settings/configfile.h"
#include "settings/settingcodec.h"
#include "settings/settingkeys.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <utility>

using configfile::ConfigIni;
using configfile::Vetted;

void Settings::read_all_groups(QSettings &ini)
{
    for (const SettingKey &row : setting_keys()) {
        if (!row.stored())
            continue;
        ini.beginGroup(QLatin1String(row.group));
        read_setting_row(ini, row);
        ini.endGroup();
    }
}

// Group by group, each synced before the next: the rows of a group follow
// each other in the table.
void Settings::write_all_groups(QSettings &ini)
{
    const QString lexicon = get_cur_used_lexicon();
    const char *open = nullptr;
    for (const SettingKey &row : setting_keys()) {
        if (!row.stored() || row.readOnly)
            continue;
        if (open && qstrcmp(open, row.group) != 0) {
            ini.endGroup();
            ini.sync();
            open = nullptr;
        }
        if (!open) {
            open = row.group;
            ini.beginGroup(QLatin1String(open));
        }
        write_setting_row(ini, row, lexicon);
    }
    if (open) {
        ini.endGroup();
        ini.sync();
    }
}

void Settings::load_all_setting_data_from_file()
{
    const QString path = config_ini_path();
    // The check runs first, once: a file it moves aside is no file, and the
    // account starts from the defaults.
    const Vetted vetted = configfile::vet();
    bool loaded = false;
    QHash<QString, QString> known;
    if (vetted == Vetted::Clean || vetted == Vetted::Cleaned) {
        qDebug() << "load all setting data from file!";
        ConfigIni config(vetted);
        if (config.vetted() == Vetted::Clean || config.vetted() == Vetted::Cleaned) {
            // QSettings reads what it can of a damaged file but writes back
            // only that; keep the user's original text beside it (unless
            // the check just kept it, before taking lines out).
            if (config.ini().status() == QSettings::FormatError && vetted != Vetted::Cleaned) {
                const QString keep = configfile::broken_copy_path();
                QFile::remove(keep);
                QFile::copy(path, keep);
                qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                                     << "is invalid! a copy is kept in" << keep;
            }
            read_all_groups(config.ini());
            loaded = true;
            known = configfile::values_of(config.ini());
        }
    }
    if (loaded) {
        configfile::remember(std::move(known));
    } else {
        configfile::forget();
        slot_restore_default_all_config();
        mark_changed();
        save_all_setting_data_to_file();
    }
    save_setting_to_fcitx_config_file();
    copy_all_setting_data_to_buffer();
    // The menus replace these lists when they scan; filling them here lets
    // the engine's lexicon and skin shortcuts cycle before any menu opened.
    s_lexiconList = scan_exist_lexicon();
    s_skinList = scan_exist_skin();
}

void Settings::reload_all_setting_data_from_file()
{
    load_all_setting_data_from_file();
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_all_setting_data_to_file()
{
    if (!s_settingDataIsChanged)
        return;
    s_settingDataIsChanged = false;
    copy_all_buffer_to_setting_data();
    {
        ConfigIni config;
        write_all_groups(config.ini());
    }
    save_setting_to_fcitx_config_file();
    qDebug() << "save all setting data to file!";
    emit g_settings.signal_setting_data_changed_to_local();
    if (s_needNotifyFcitx) {
        s_needNotifyFcitx = false;
        emit g_settings.signal_setting_data_changed_to_fcitx();
        qDebug() << "notify fcitx to reload config data!";
    }
}

// ---- single-key writers ------------------------------------------------------

namespace {
void write_one(const char *group, const char *key, const QVariant &value)
{
    // The toolbar stores its modes at every start; an unchanged value would
    // cost a rewrite and an fsync of the whole file for nothing.
    const QString path = QLatin1String(group) + QLatin1Char('/') + QLatin1String(key);
    const QString text = value.toString();
    if (configfile::known_to_hold(path, text))
        return;
    QHash<QString, QString> unchanged;
    {
        ConfigIni config;
        QSettings &ini = config.ini();
        if (ini.contains(path) && ini.value(path).toString() == text) {
            unchanged = configfile::values_of(ini);
        } else {
            ini.beginGroup(QLatin1String(group));
            ini.setValue(QLatin1String(key), value);
            ini.endGroup();
            ini.sync();
        }
    }
    if (unchanged.isEmpty())
        configfile::forget();
    else
        configfile::remember(std::move(unchanged));
}
} // namespace

void Settings::commit_and_write_one(const char *group, const char *key)
{
    for (const SettingKey &row : setting_keys()) {
        if (qstrcmp(row.group, group) != 0 || qstrcmp(row.key, key) != 0)
            continue;
        const QVariant value = row.get(SettingCopy::Working);
        row.set(SettingCopy::Committed, value);
        write_one(group, key, value);
        return;
    }
    qWarning() << "no settings key" << group << key;
}

void Settings::save_cur_skin_id_to_file()
{
    commit_and_write_one("Ui", "curSkinId");
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_hide_toolbar_flg_to_file()
{
    commit_and_write_one("Ui", "hideToolbar");
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_hide_candiwin_flg_to_file()
{
    commit_and_write_one("CandidateWinOptions", "hideCandiWin");
    emit g_settings.signal_setting_data_changed_to_local();
}

void Settings::save_smart_mark_flg_to_file()
{
    commit_and_write_one("Common", "smartMark");
}

void Settings::save_recode_calib_flg_to_file()
{
    commit_and_write_one("Advanced", "recodeCalib");
}

void Settings::save_cur_used_lexicon_to_file(const QString &requested)
{
    // The name becomes a path under data/mb/, for the panel and the engine.
    const QString name =
        valid_data_dir_name_or_default(requested, QStringLiteral("Misc/curUsedLexicon"));
    {
        QMutexLocker lock(&lexicon_name_mutex());
        g_settingLexiconName = name;
    }
    ConfigIni config;
    QSettings &ini = config.ini();
    for (const SettingKey &row : setting_keys()) {
        if (row.form != SettingForm::Lexicon && row.form != SettingForm::LexiconTable)
            continue;
        ini.beginGroup(QLatin1String(row.group));
        write_setting_row(ini, row, name);
        ini.endGroup();
    }
    ini.sync();
}

void Settings::save_userWord_change_flg_to_file(int flg)
{
    write_one("Misc", "userWordFlg", flg);
}

void Settings::save_quickTable_change_flg_to_file(int flg)
{
    write_one("Misc", "quickTableFlg", flg);
}

void Settings::save_ime_table_changed_flg_to_file(int flg)
{
    qDebug() << "ime table changed flag:" << flg;
    write_one("Misc", "imeTableChanged", flg);
}

void Settings::save_inputmethod_flg_to_file(InputMode mode)
{
    write_one("Misc", "inputMethod", int(mode));
}

void Settings::save_char_trad_flg_to_file(CharFontMode mode)
{
    write_one("Misc", "simpTradFlg", int(mode));
}

void Settings::save_charSet_flg_to_file(int charSet)
{
    write_one("Misc", "charSet", charSet);
}

void Settings::save_vk_mode_flg_to_file(int vkMode)
{
    write_one("Misc", "vkMode", vkMode);
}

// ---- lexicon and skin scans --------------------------------------------------

namespace {
QStringList scan_subdirs_holding(const QString &dir, const QStringList &files)
{
    QDir base(dir);
    QStringList names = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QStringList kept;
    for (const QString &name : names) {
        const bool complete = std::all_of(files.begin(), files.end(), [&](const QString &f) {
            return QFileInfo::exists(base.filePath(name + QLatin1Char('/') + f));
        });
        if (complete)
            kept << name;
    }
    return kept;
}
} // namespace

QStringList Settings::scan_exist_lexicon()
{
    return scan_subdirs_holding(lexicon_root_dir(),
                                {QStringLiteral("corelex.mb"), QStringLiteral("attach.mb")});
}

QStringList Settings::scan_exist_skin()
{
    return scan_subdirs_holding(skin_root_dir(), {QStringLiteral("skin.ini")});
}
