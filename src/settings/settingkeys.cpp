// The key table and the accessors its rows use to reach the store's fields.
#include "settings/settingkeys.h"

#include "common/datadir.h"
#include "skin/skinchoice.h"

#include <QColor>
#include <QFont>
#include <QMutexLocker>

#include <type_traits>

// Rows of the group records carry a group, so they give "Group/key", for example
// "Misc/enterClear". NotStored rows carry a null group and give the bare field name, for example
// "showAllGroup".
QString SettingKey::path() const
{
    return group ? QLatin1String(group) + QLatin1Char('/') + QLatin1String(key)
                 : QLatin1String(key);
}

namespace {

// Enumerations travel as their number and the separator as its Latin-1 code,
// so that a row's values compare and print the same whatever the field type.
template <class T> QVariant to_variant(const T &value)
{
    // An enumeration becomes its int. A char goes through uchar first so the Latin-1 code stays
    // 0..255: the byte 0xE9 gives 233, not the -23 a signed char would give. Row values and
    // accessor results then compare equal whatever the field type.
    if constexpr (std::is_enum_v<T>)
        return int(value);
    else if constexpr (std::is_same_v<T, char>)
        return int(uchar(value));
    else
        return QVariant::fromValue(value);
}

// This is the inverse of to_variant. char(233) narrows back to the same byte 0xE9, and an int
// turns back into the enumeration without any range check here.
template <class T> void from_variant(T &field, const QVariant &value)
{
    if constexpr (std::is_enum_v<T>)
        field = T(value.toInt());
    else if constexpr (std::is_same_v<T, char>)
        field = char(value.toInt());
    else
        field = value.value<T>();
}

// A member of a group record, in the committed or the working copy.
template <auto Record, auto Member> QVariant member_get(SettingCopy copy)
{
    // Record is a pointer to a group record of SettingRecords and Member a pointer to a field of
    // that record. Chaining .* twice reaches the field in the chosen copy. As template arguments
    // they make each row its own plain function, which fits SettingKey::get.
    return to_variant(setting_records(copy).*Record.*Member);
}

// This writes the field of the copy that is passed, so a read into the committed copy leaves the
// working copy alone until the two are copied.
template <auto Record, auto Member> void member_set(SettingCopy copy, const QVariant &value)
{
    from_variant(setting_records(copy).*Record.*Member, value);
}

// A restore or absent value of settings.def as a row holds it.
template <class T> QVariant row_value(const T &value)
{
    // settings.def may give a ready QVariant, such as keep or noColour, which is taken as it is.
    // Any other value goes through to_variant, so a row's restore and absent hold the same shape
    // that its get returns.
    if constexpr (std::is_same_v<T, QVariant>)
        return value;
    else
        return to_variant(value);
}

// Code points of the default symbols: soft keyboard, soft keyboard with
// Shift, punctuation, punctuation with Shift; 0 is the empty string.
constexpr char32_t kDefaultSymbols[SYMBOL_KEY_COUNT][4] = {
    {0x02C9, 0, 0, 0xFF09},      {0xFF0C, 0, 0, 0xFF01}, {0x3001, 0, 0, 0x00B7},
    {0xFF1B, 0, 0, 0x0023},      {0xFF1A, 0, 0, 0xFFE5}, {0xFF1F, 0, 0, 0x0025},
    {0xFF01, 0, 0, 0x2026},      {0x2026, 0, 0, 0x2014}, {0x2014, 0, 0, 0x002A},
    {0x2022, 0, 0, 0xFF08}, // 0-9
    {0x3014, 0, 0, 0},           {0xFF08, 0, 0, 0},      {0x3010, 0, 0, 0},
    {0x3008, 0, 0, 0},           {0x201C, 0, 0, 0},      {0x3009, 0, 0, 0},
    {0x300A, 0, 0, 0},           {0x300B, 0, 0, 0},      {0x2236, 0, 0, 0},
    {0x300C, 0, 0, 0},           {0x300D, 0, 0, 0},      {0x300E, 0, 0, 0},
    {0xFF3B, 0, 0, 0},           {0xFF09, 0, 0, 0},      {0xFF02, 0, 0, 0},
    {0xFF07, 0, 0, 0},           {0x2018, 0, 0, 0},      {0x201D, 0, 0, 0},
    {0x3015, 0, 0, 0},           {0x3005, 0, 0, 0},      {0x2016, 0, 0, 0},
    {0x3011, 0, 0, 0},           {0x2019, 0, 0, 0},      {0x3017, 0, 0, 0},
    {0xFF5E, 0, 0, 0},           {0x3016, 0, 0, 0}, // A-Z
    {0x3002, 0, 0x0060, 0x007E},                    // `
    {0x02C7, 0, 0xFF0D, 0x2014},                    // -
    {0x00A8, 0, 0xFF1D, 0x002B},                    // =
    {0x0060, 0, 0x005B, 0x007B},                    // [
    {0x007C, 0, 0x005D, 0x007D},                    // ]
    {0x0022, 0, 0x3001, 0xFF5C},                    // backslash
    {0x300F, 0, 0xFF1B, 0xFF1A},                    // ;
    {0x002E, 0, 0x2019, 0},                         // '
    {0xFF3D, 0, 0xFF0C, 0},                         // ,
    {0x4E2D, 0, 0x3002, 0},                         // .
    {0x56FD, 0, 0x3001, 0xFF1F},                    // /
};

// The default valueList of one of the two symbol groups: column 0 and 1 are
// the soft keyboard's, 2 and 3 the punctuation's.
QString default_symbol_list(int column)
{
    // This is a scratch array: only the two char members are filled. Both symbol groups are built
    // through charNormal/charShift, whichever columns they come from.
    SettingCustomKey keys[SYMBOL_KEY_COUNT];
    // A zero code point becomes an empty QString, so that key's piece is empty and the list shows
    // two spaces in a row.
    auto text = [](char32_t cp) { return cp ? QString::fromUcs4(&cp, 1) : QString(); };
    for (int k = 0; k < SYMBOL_KEY_COUNT; ++k) {
        // With column 2, charNormal takes column 2 and charShift column 3, giving the punctuation
        // pair in the same two-piece layout.
        keys[k].charNormal = text(kDefaultSymbols[k][column]);
        keys[k].charShift = text(kDefaultSymbols[k][column + 1]);
    }
    return symbol_list(keys, &SettingCustomKey::charNormal, &SettingCustomKey::charShift);
}

QFont default_candidate_font()
{
    QFont font(QStringLiteral("Ubuntu"));
    font.setPointSize(14);
    return font;
}

} // namespace

QString symbol_list(const SettingCustomKey *keys, QString SettingCustomKey::*first,
                    QString SettingCustomKey::*second)
{
    QString out;
    // Each piece is followed by one space, so N keys give 2N pieces and a trailing space. Keys
    // ("a","b") and ("c","") give "a b c  ".
    for (int k = 0; k < SYMBOL_KEY_COUNT; ++k)
        out += keys[k].*first + QLatin1Char(' ') + keys[k].*second + QLatin1Char(' ');
    return out;
}

void parse_symbol_list(const QString &value, QString SettingCustomKey::*first,
                       QString SettingCustomKey::*second, SettingCustomKey *keys)
{
    // split keeps empty parts, so an empty symbol keeps its place. "a b c  " gives
    // ["a","b","c","",""]: key 0 gets a/b, key 1 gets c and the empty string, and the trailing
    // empty piece is never reached.
    const QStringList pieces = value.split(QLatin1Char(' '));
    // Both pieces of a key must exist. "a b c" sets key 0 only, because key 1 would need piece 3.
    for (int k = 0; k < SYMBOL_KEY_COUNT && 2 * k + 1 < pieces.size(); ++k) {
        keys[k].*first = pieces.at(2 * k);
        keys[k].*second = pieces.at(2 * k + 1);
    }
}

namespace {
// The valueList of the soft keyboard's (First = charNormal) or the
// punctuation's (First = markNormal) symbols, in either copy.
template <QString SettingCustomKey::*First, QString SettingCustomKey::*Second>
QVariant symbols_get(SettingCopy copy)
{
    // The template arguments pick which pair of members a row covers, so the CoustomChar and
    // CoustomMark rows share one customKey array. Each reads or writes its own two members only.
    return symbol_list(setting_records(copy).customKey, First, Second);
}

template <QString SettingCustomKey::*First, QString SettingCustomKey::*Second>
void symbols_set(SettingCopy copy, const QVariant &value)
{
    parse_symbol_list(value.toString(), First, Second, setting_records(copy).customKey);
}

// The copy argument is ignored: there is one flag for both copies. Reading into the committed copy
// therefore also changes what the working copy shows, and whole-copy assignments leave it as it
// is.
QVariant enter_clear_get(SettingCopy)
{
    return g_settingEnterClear;
}

void enter_clear_set(SettingCopy, const QVariant &value)
{
    g_settingEnterClear = value.toBool();
}

// Unlike the enter-clears flag, this lives in the records, so each copy has its own value.
QVariant show_all_group_get(SettingCopy copy)
{
    return setting_records(copy).showAllGroup;
}

void show_all_group_set(SettingCopy copy, const QVariant &value)
{
    setting_records(copy).showAllGroup = value.toBool();
}

// The lexicon name is read by the backup worker's thread too.
QVariant lexicon_get(SettingCopy)
{
    // The QVariant is built from the string inside the return statement, before the locker's
    // destructor unlocks, so the copy is taken under the lock.
    QMutexLocker lock(&lexicon_name_mutex());
    return g_settingLexiconName;
}

void lexicon_set(SettingCopy, const QVariant &value)
{
    QMutexLocker lock(&lexicon_name_mutex());
    g_settingLexiconName = value.toString();
}

// settings.def is expanded here as a list of rows. Each SETTINGS_GROUP line sets the group that
// the following SETTING_FIELD rows take, and SETTING rows are expanded as SETTING_FIELD, dropping
// their getter and setter names.
QVector<SettingKey> build_setting_keys()
{
    using F = SettingForm;
    // A default QVariant is invalid, which a row's absent reads as "the field stays as it was".
    const QVariant keep; // absent: the field stays as it was
    // This is a valid variant holding an invalid colour, so a missing key resets the colour
    // instead of keeping it.
    const QVariant noColour = QVariant::fromValue(QColor());
    auto colour = [](int r, int g, int b) { return QVariant::fromValue(QColor(r, g, b)); };
    auto str = [](const char *text) { return QVariant(QString::fromLatin1(text)); };

    QVector<SettingKey> table;
    const char *group = nullptr;
#define SETTINGS_GROUP(Struct, record, name) group = name;
#define SETTING_FIELD(record, Type, field, Form, restore, absent, lo, hi, mark)                    \
    table.append(                                                                                  \
        SettingKey{F::Form == F::NotStored ? nullptr : group, #field, F::Form, row_value(restore), \
                   row_value(absent), lo, hi, SETTING_READ_ONLY_##mark, nullptr,                   \
                   &member_get<&SettingRecords::record, &decltype(SettingRecords::record)::field>, \
                   &member_set<&SettingRecords::record, &decltype(SettingRecords::record)::field>, \
                   SETTING_NOTIFIES_##mark});
#define SETTING(record, Type, field, getter, setter, Form, restore, absent, lo, hi, mark)          \
    SETTING_FIELD(record, Type, field, Form, restore, absent, lo, hi, mark)
// The row's last token, pasted onto these prefixes, picks readOnly and notify. notify: written and
// notifies. changed: written, no notify. notify_readonly: never written but notifies.
#define SETTING_READ_ONLY_notify false
#define SETTING_READ_ONLY_changed false
#define SETTING_READ_ONLY_notify_readonly true
#define SETTING_NOTIFIES_notify true
#define SETTING_NOTIFIES_changed false
#define SETTING_NOTIFIES_notify_readonly true
#include "settings/settings.def"
#undef SETTING_READ_ONLY_notify
#undef SETTING_READ_ONLY_changed
#undef SETTING_READ_ONLY_notify_readonly
#undef SETTING_NOTIFIES_notify
#undef SETTING_NOTIFIES_changed
#undef SETTING_NOTIFIES_notify_readonly

    // These rows are aggregates in member order: group, key, form, restore, absent, lo, hi,
    // readOnly, file, get, set, notify. The lexicon rows leave notify at its default, false.
    table += {
        // A file without a list leaves the symbols as they were.
        {"CoustomChar", "valueList", F::SymbolList, default_symbol_list(0), keep, 0, 0, false,
         nullptr, &symbols_get<&SettingCustomKey::charNormal, &SettingCustomKey::charShift>,
         &symbols_set<&SettingCustomKey::charNormal, &SettingCustomKey::charShift>, true},
        {"CoustomMark", "valueList", F::SymbolList, default_symbol_list(2), keep, 0, 0, false,
         nullptr, &symbols_get<&SettingCustomKey::markNormal, &SettingCustomKey::markShift>,
         &symbols_set<&SettingCustomKey::markNormal, &SettingCustomKey::markShift>, true},

        // The lexicon and the enter-clears flag have one copy only.
        {"Misc", "curUsedLexicon", F::Lexicon, str(kDefaultDataDirName), str(kDefaultDataDirName),
         0, 0, false, nullptr, &lexicon_get, &lexicon_set},
        {"Misc", "wubiTable", F::LexiconTable, QVariant(), QVariant(), 0, 0, false, "corelex.mb"},
        {"Misc", "pinyinTable", F::LexiconTable, QVariant(), QVariant(), 0, 0, false, "attach.mb"},
        {"Misc", "enterClear", F::Bool, true, true, 0, 0, false, nullptr, &enter_clear_get,
         &enter_clear_set},
        {nullptr, "showAllGroup", F::NotStored, false, keep, 0, 0, false, nullptr,
         &show_all_group_get, &show_all_group_set},
    };
    return table;
}
} // namespace

const QVector<SettingKey> &setting_keys()
{
    // The table is built on the first call, and C++ makes that static's initialisation run once
    // even across threads. Later calls return the same rows.
    static const QVector<SettingKey> table = build_setting_keys();
    return table;
}
