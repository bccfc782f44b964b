// Reading and writing config.ini, the single-key writers and the lexicon and
// skin scans.
#include "settings/settings.h"

#include "skin/skinchoice.h"
#include "common/datadir.h"
#include "settings/configinicheck.h"
#include "settings/iniutf8codec.h"
#include "settings/settingkeys.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <utility>

QMutex &lexicon_name_mutex(); // settings.cpp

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

// What the check before every QSettings on config.ini left: no file, the
// file as it was, the file without the lines it refused (the original kept
// as config.ini.broken), or no file that may be read or written at all.
enum class Vetted
{
    Missing,
    Clean,
    Cleaned,
    Unusable
};

QString broken_copy_path()
{
    return Settings::config_file_path() + QStringLiteral(".broken");
}

// A file that cannot be read safely is moved aside as config.ini.broken: the
// user's text is kept, and the panel starts as on a fresh account.
Vetted move_aside(const QString &why)
{
    const QString path = Settings::config_file_path();
    const QString keep = broken_copy_path();
    QFile::remove(keep);
    if (!QFile::rename(path, keep)) {
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << why
                             << "and cannot be moved aside; settings are not read or written";
        return Vetted::Unusable;
    }
    qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << why << "it is kept as" << keep;
    return Vetted::Missing;
}

// Runs before every QSettings on config.ini: QSettings decodes the stored
// variants of every key it parses, and a damaged one can throw out of it or
// worse (see configinicheck.h). A refused value is taken out of the file
// (its key then reads as absent), the rest of the user's text stays.
Vetted vet_config_file()
{
    const QString path = Settings::config_file_path();
    QFile file(path);
    if (!file.exists())
        return Vetted::Missing;
    if (file.size() > configini::kMaxFileSize)
        return move_aside(QStringLiteral("is too large to be a settings file!"));
    if (!file.open(QIODevice::ReadOnly))
        return Vetted::Clean; // QSettings cannot read it either
    const QByteArray text = file.read(configini::kMaxFileSize + 1);
    file.close();
    if (text.size() > configini::kMaxFileSize)
        return move_aside(QStringLiteral("is too large to be a settings file!"));

    const configini::CheckResult checked = configini::check(text);
    if (checked.unusable)
        return move_aside(QStringLiteral("holds stored values that cannot be read safely!"));
    if (checked.text == text)
        return Vetted::Clean;

    const QString keep = broken_copy_path();
    for (const QString &key : checked.refusedKeys)
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(key)
                             << "value is invalid! only a colour or a character may be stored "
                                "as a variant; the key is removed";
    if (checked.removedComments > 0)
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << checked.removedComments
                             << "comment(s) holding a stored variant are removed";
    QFile::remove(keep);
    QFile::copy(path, keep);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(checked.text) != checked.text.size() ||
        !out.commit()) {
        out.cancelWriting();
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                             << "cannot be rewritten without its invalid values; settings are "
                                "not read or written";
        return Vetted::Unusable;
    }
    qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                         << "had invalid values! the original is kept in" << keep;
    return Vetted::Cleaned;
}

// A QSettings on config.ini as the engine expects it: INI, UTF-8. Its
// directory is made first so that the first write of a fresh account lands.
//
// Qt 5's QSettings renames its new file into place even when the last write
// into it failed (a full disk), which would leave a cut config.ini. So the
// file is checked after the write: a complete file ends with a line feed and
// holds one line per key. A cut one is replaced by the old content again.
struct ConfigIni
{
    ConfigIni()
    {
        QDir().mkpath(QFileInfo(Settings::config_file_path()).absolutePath());
        vetted = vet_config_file();
        open();
        // Every value is parsed here, inside the guard, instead of at the
        // first read or write. The check above keeps Qt's variant decoder
        // from damaged input; this is the last line of defence should it
        // still run out of memory: the file is then handled as unreadable.
        try {
            (void)ini->allKeys();
        } catch (const std::bad_alloc &) {
            ini.reset();
            vetted = move_aside(QStringLiteral("could not be read (out of memory)!"));
            open();
        }
    }
    ~ConfigIni()
    {
        ini->sync();
        const QByteArray now = read_config();
        if (now == before)
            return;
        int keyLines = 0;
        for (const QByteArray &line : now.split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('['))
                ++keyLines;
        if (now.endsWith('\n') && keyLines == ini->allKeys().size())
            return;
        const QString path = Settings::config_file_path();
        qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << "write failed!";
        QSaveFile back(path);
        if (before.isEmpty()) {
            QFile::remove(path); // there was none: a fresh start beats a cut file
        } else if (!back.open(QIODevice::WriteOnly) || back.write(before) != before.size() ||
                   !back.flush() || !back.commit()) {
            back.cancelWriting();
            qWarning().noquote() << QStringLiteral("\"%1\"").arg(path) << "restore failed!";
        }
    }
    ConfigIni(const ConfigIni &) = delete;
    ConfigIni &operator=(const ConfigIni &) = delete;

    void open()
    {
        before = read_config();
        // A file that may not be parsed and cannot be moved away gets a
        // QSettings that reads nothing and cannot write (a path under a
        // device file): the panel runs on its absent values.
        const QString path = vetted == Vetted::Unusable ? QStringLiteral("/dev/null/config.ini")
                                                        : Settings::config_file_path();
        ini = std::make_unique<QSettings>(path, QSettings::IniFormat);
        ini->setIniCodec(IniUtf8Codec::instance());
    }
    static QByteArray read_config()
    {
        QFile f(Settings::config_file_path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Vetted vetted = Vetted::Missing;
    QByteArray before;
    std::unique_ptr<QSettings> ini;
};

// What config.ini held when this process last read it, with the file's
// identity at that moment. The toolbar and the keyboard store their modes at
// every start, nearly always the values the file already holds: with this
// record such a write costs one stat() instead of checking and parsing the
// whole file. Any change to the file by anybody (another program, a write of
// ours) changes its identity, and the record is then not used.
struct KnownConfig
{
    bool valid = false;
    struct stat identity;
    QHash<QString, QString> values;
};
QMutex s_knownMutex;
KnownConfig s_known;

bool same_identity(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

QHash<QString, QString> values_of(QSettings &ini)
{
    QHash<QString, QString> values;
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys)
        values.insert(key, ini.value(key).toString());
    return values;
}

// Records values as what the file holds now; call once no write is pending.
void remember_config(QHash<QString, QString> values)
{
    QMutexLocker lock(&s_knownMutex);
    s_known.valid =
        ::stat(QFile::encodeName(Settings::config_file_path()).constData(), &s_known.identity) == 0;
    s_known.values = std::move(values);
}

void forget_config()
{
    QMutexLocker lock(&s_knownMutex);
    s_known.valid = false;
    s_known.values.clear();
}

// True when the file is the one last read and held text under path then.
bool known_to_hold(const QString &path, const QString &text)
{
    QMutexLocker lock(&s_knownMutex);
    if (!s_known.valid)
        return false;
    struct stat now;
    if (::stat(QFile::encodeName(Settings::config_file_path()).constData(), &now) != 0 ||
        !same_identity(now, s_known.identity))
        return false;
    const auto it = s_known.values.constFind(path);
    return it != s_known.values.constEnd() && *it == text;
}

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
// the lexicon falls back to "default", which the next save writes into all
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
            lexicon = QStringLiteral("default");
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

QString Settings::config_file_path()
{
    return config_ini_path();
}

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
    const QString path = config_file_path();
    // The check runs first: a file it moves aside is no file, and the
    // account starts from the defaults.
    const Vetted vetted = vet_config_file();
    bool loaded = false;
    QHash<QString, QString> known;
    if (vetted == Vetted::Clean || vetted == Vetted::Cleaned) {
        qDebug() << "load all setting data from file!";
        ConfigIni config;
        if (config.vetted == Vetted::Clean || config.vetted == Vetted::Cleaned) {
            // QSettings reads what it can of a damaged file but writes back
            // only that; keep the user's original text beside it (unless
            // the check just kept it, before taking lines out).
            if (config.ini->status() == QSettings::FormatError && vetted != Vetted::Cleaned) {
                const QString keep = broken_copy_path();
                QFile::remove(keep);
                QFile::copy(path, keep);
                qWarning().noquote() << QStringLiteral("\"%1\"").arg(path)
                                     << "is invalid! a copy is kept in" << keep;
            }
            read_all_groups(*config.ini);
            loaded = true;
            known = values_of(*config.ini);
        }
    }
    if (loaded) {
        remember_config(std::move(known));
    } else {
        forget_config();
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
        write_all_groups(*config.ini);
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
    if (known_to_hold(path, text))
        return;
    QHash<QString, QString> unchanged;
    {
        ConfigIni config;
        if (config.ini->contains(path) && config.ini->value(path).toString() == text) {
            unchanged = values_of(*config.ini);
        } else {
            config.ini->beginGroup(QLatin1String(group));
            config.ini->setValue(QLatin1String(key), value);
            config.ini->endGroup();
            config.ini->sync();
        }
    }
    if (unchanged.isEmpty())
        forget_config();
    else
        remember_config(std::move(unchanged));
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
        s_curUsedLexicon = name;
    }
    ConfigIni config;
    for (const SettingKey &row : setting_keys()) {
        if (row.form != SettingForm::Lexicon && row.form != SettingForm::LexiconTable)
            continue;
        config.ini->beginGroup(QLatin1String(row.group));
        write_row(*config.ini, row, name);
        config.ini->endGroup();
    }
    config.ini->sync();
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
