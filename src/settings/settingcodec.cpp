// The config.ini form of the key table's rows: reading a row's value, with
// the fallbacks a hand-edited file needs, and writing it.
#include "settings/settingcodec.h"

#include "common/datadir.h"
#include "settings/settings.h"
#include "skin/skinchoice.h"

#include <QColor>
#include <QDebug>
#include <QFont>
#include <QSettings>

#include <algorithm>
#include <cstring>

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

} // namespace

void read_setting_row(QSettings &ini, const SettingKey &row)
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

void write_setting_row(QSettings &ini, const SettingKey &row, const QString &lexicon)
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
