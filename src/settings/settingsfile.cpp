// Reading and writing config.ini (the row codec, the whole store, the
// single-key writers) and the lexicon and skin scans. The file itself, its
// check and its guard are configfile's.
#include "settings/settings.h"

#include "candidate/skinchoice.h"
#include "common/datadir.h"
#include "settings/configfile.h"
#include "settings/settingkeys.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <utility>

using configfile::ConfigIni;
using configfile::Vetted;

// "Ubuntu 14": family, one space, point size. The family may hold spaces,
// so the string is split at its last space.
bool parse_font_setting(const QString &text, QFont *font)
{
    const int space = text.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return false;
    bool ok = false;
    const int size = text.mid(space + 1).toInt(&ok);
    if (!ok || size <= 0 || size > 999)
        return false;
    font->setFamily(text.left(space));
    font->setPointSize(size);
    return true;
}

namespace {

// A hand-edited file may hold anything; every read falls back to the value a
// missing key gives and logs what it could not use.
void warn_invalid(const QSettings &ini, const QString &key, const QVariant &value)
{
    qWarning().noquote() << QStringLiteral("\"%1/%2\"").arg(ini.group(), key) << "value"
                         << value.toString() << "is invalid!";
}

bool read_bool(const QSettings &ini, const QString &key, bool absent)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    if (v.type() == QVariant::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    warn_invalid(ini, key, v);
    return absent;
}

// Integers out of [lo, hi] are brought to the nearest bound; text that is no
// integer at all gives the absent value.
int read_int(const QSettings &ini, const QString &key, int absent, int lo, int hi)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        warn_invalid(ini, key, v);
        return absent;
    }
    if (n < lo || n > hi) {
        warn_invalid(ini, key, v);
        return int(std::clamp<qlonglong>(n, lo, hi));
    }
    return int(n);
}

// Enumerations have no "nearest" value: an unknown number reads as absent.
int read_enum(const QSettings &ini, const QString &key, int absent, int count)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < 0 || n >= count) {
        warn_invalid(ini, key, v);
        return absent;
    }
    return n;
}

// QSettings turns an unquoted value with commas into a list; a hand-written
// string like that is read back as the text it was.
QString read_string(const QSettings &ini, const QString &key, const QString &absent)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return absent;
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QStringLiteral(", "));
    if (!v.canConvert<QString>()) {
        warn_invalid(ini, key, v);
        return absent;
    }
    return v.toString();
}

QColor read_color(const QSettings &ini, const QString &key)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return QColor();
    // A hand-edited "@Variant(...)" may hold any bytes, and Qt's stream
    // readers store the colour model they find unchecked; copying such a
    // colour (or one converted from a damaged brush) is undefined. So only a
    // colour whose model is in range (the model is its first member) or a
    // colour name is taken.
    QColor color;
    if (v.userType() == QMetaType::QColor) {
        int colourModel = 0;
        std::memcpy(&colourModel, v.constData(), sizeof colourModel);
        if (colourModel < QColor::Invalid || colourModel > QColor::ExtendedRgb) {
            warn_invalid(ini, key, QString::fromLatin1(v.typeName()));
            return QColor();
        }
        color = *static_cast<const QColor *>(v.constData());
    } else if (v.userType() == QMetaType::QString || v.userType() == QMetaType::QByteArray) {
        color = QColor(v.toString());
    }
    if (!color.isValid())
        warn_invalid(ini, key, v);
    return color;
}

// Written as a character variant; read as its Latin-1 code, anything above
// 255 (or anything that is no character) reading as NUL. A plain one-letter
// string written by hand is accepted as that letter.
char read_char(const QSettings &ini, const QString &key)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return 0;
    QChar ch;
    if (v.type() == QVariant::Char)
        ch = v.toChar();
    else if (v.type() == QVariant::String && v.toString().size() == 1)
        ch = v.toString().at(0);
    else
        ch = v.toChar();
    return ch.toLatin1();
}

// Anything unusable leaves the font as it was; a text with a space but no
// usable size is logged.
void read_font(const QSettings &ini, const QString &key, QFont &font)
{
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return;
    const QString text = read_string(ini, key, QString());
    if (text.contains(QLatin1Char(' ')) && !parse_font_setting(text, &font))
        warn_invalid(ini, key, v);
}

QString font_to_string(const QFont &font)
{
    return font.family() + QLatin1Char(' ') + QString::number(font.pointSize());
}

// The lexicon in use, from the Misc group. The engine finds its tables by
// wubiTable and pinyinTable ("<lexicon>/corelex.mb"), the panel by
// curUsedLexicon; the panel always writes the three together. A name in any
// of them that leads out of data/mb/ means the file was edited by hand:
// the lexicon falls back to the shipped one, which the next save writes into all
// three.
QString read_lexicon_name(QSettings &ini, const SettingKey &lexiconRow)
{
    QString lexicon = valid_data_dir_name_or_default(
        read_string(ini, QLatin1String(lexiconRow.key), lexiconRow.absent.toString()),
        lexiconRow.path());
    for (const SettingKey &row : setting_keys()) {
        if (row.form != SettingForm::LexiconTable || qstrcmp(row.group, lexiconRow.group) != 0)
            continue;
        const QString key = QLatin1String(row.key);
        if (!ini.contains(key))
            continue;
        const QString value = read_string(ini, key, QString());
        const QString suffix = QLatin1Char('/') + QLatin1String(row.file);
        const QString name = value.endsWith(suffix) ? value.chopped(suffix.size()) : value;
        // The warning names the key; the whole lexicon goes back to default.
        if (valid_data_dir_name_or_default(name, row.path()) != name)
            lexicon = QString::fromLatin1(kDefaultDataDirName);
    }
    return lexicon;
}

// One key into the committed copy. The current group of ini is the row's.
void read_row(QSettings &ini, const SettingKey &row)
{
    const QString key = QLatin1String(row.key);
    const auto set = [&](const QVariant &value) { row.set(SettingCopy::Committed, value); };
    switch (row.form) {
    case SettingForm::Bool:
        set(read_bool(ini, key, row.absent.toBool()));
        break;
    case SettingForm::Int:
        set(read_int(ini, key, row.absent.toInt(), row.lo, row.hi));
        break;
    case SettingForm::Enum:
        set(read_enum(ini, key, row.absent.toInt(), row.hi));
        break;
    case SettingForm::String:
        set(read_string(ini, key, row.absent.toString()));
        break;
    case SettingForm::SkinChoice:
        set(valid_skin_choice_or_default(read_string(ini, key, row.absent.toString()), row.path()));
        break;
    case SettingForm::Colour:
        set(QVariant::fromValue(read_color(ini, key)));
        break;
    case SettingForm::Char:
        set(int(uchar(read_char(ini, key))));
        break;
    case SettingForm::Font: {
        QFont font = row.get(SettingCopy::Committed).value<QFont>();
        read_font(ini, key, font);
        set(QVariant::fromValue(font));
        break;
    }
    case SettingForm::CtrlShortcut:
        set(int(Settings::convert_name_to_combineShortcutKey(read_string(ini, key, QString()))));
        break;
    case SettingForm::SingleShortcut:
        set(int(Settings::convert_name_to_singleShortcutKey(read_string(ini, key, QString()))));
        break;
    case SettingForm::SwitchShortcut:
        set(int(Settings::convert_name_to_cnEnSwitchShortcutKey(read_string(ini, key, QString()))));
        break;
    case SettingForm::SymbolList:
        if (ini.contains(key))
            set(read_string(ini, key, QString()));
        break;
    case SettingForm::Lexicon:
        set(read_lexicon_name(ini, row));
        break;
    case SettingForm::LexiconTable: // checked with the lexicon, written from it
    case SettingForm::NotStored:
        break;
    }
}

// One key from the committed copy; the lexicon's tables follow its name.
void write_row(QSettings &ini, const SettingKey &row, const QString &lexicon)
{
    const QString key = QLatin1String(row.key);
    const QVariant value = row.get ? row.get(SettingCopy::Committed) : QVariant();
    switch (row.form) {
    case SettingForm::Bool:
        ini.setValue(key, value.toBool());
        break;
    case SettingForm::Int:
    case SettingForm::Enum:
        ini.setValue(key, value.toInt());
        break;
    case SettingForm::String:
    case SettingForm::SkinChoice:
    case SettingForm::SymbolList:
        ini.setValue(key, value.toString());
        break;
    case SettingForm::Colour:
        ini.setValue(key, value.value<QColor>());
        break;
    case SettingForm::Char:
        ini.setValue(key, QVariant(QChar::fromLatin1(char(value.toInt()))));
        break;
    case SettingForm::Font:
        ini.setValue(key, font_to_string(value.value<QFont>()));
        break;
    case SettingForm::CtrlShortcut:
        ini.setValue(key, QStringLiteral("CTRL+") + Settings::get_combineShortcutKey_name_1(
                                                        CombineShortcutKey(value.toInt())));
        break;
    case SettingForm::SingleShortcut:
        ini.setValue(key, Settings::get_singleShortcutKey_name_1(SingleShortcutKey(value.toInt())));
        break;
    case SettingForm::SwitchShortcut:
        ini.setValue(
            key, Settings::get_cnEnSwitchShortcutKey_name_1(CnEnSwitchShortcutKey(value.toInt())));
        break;
    case SettingForm::Lexicon:
        ini.setValue(key, lexicon);
        break;
    case SettingForm::LexiconTable:
        ini.setValue(key, lexicon + QLatin1Char('/') + QLatin1String(row.file));
        break;
    case SettingForm::NotStored:
        break;
    }
}

} // namespace

void Settings::read_all_groups(QSettings &ini)
{
    for (const SettingKey &row : setting_keys()) {
        if (!row.stored())
            continue;
        ini.beginGroup(QLatin1String(row.group));
        read_row(ini, row);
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
        write_row(ini, row, lexicon);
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
        write_row(ini, row, name);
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
