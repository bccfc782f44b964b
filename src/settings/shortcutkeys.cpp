// The shortcut vocabularies: display and stored names, the conversions from
// stored names, the shortcut accessors and the default keys and symbols.
#include "settings/shortcutkeys.h"

#include "settings/settings.h"

#include <QDebug>

// Builds lookup tables that tie each shortcut enum value to the text the settings window shows and
// to the text stored in config.ini, then answers reads, writes and name conversions from those
// tables and from the Ctrl rows of the key table. init_const_data_member must run before any
// getter or converter, because they only read the static maps; before it, every lookup yields an
// empty string and the converters fall back to their none value. A function's Ctrl shortcut is
// found by its position among the CtrlShortcut rows of setting_keys(), so that table must keep the
// order of CustomShortcutFunction. The setters change only the Working copy of the records and
// call mark_notify. The free functions at the end decide clashes between the candidate-window keys
// and which keys a list may still offer.
QMap<SingleShortcutKey, QString> Settings::s_singleShortcutKeyName;
// Stored form of each single key, its character code in decimal, for example SKEY_SEMICOLON maps
// to "59".
QMap<SingleShortcutKey, QString> Settings::s_singleShortcutKeyName_1;
QMap<CombineShortcutKey, QString> Settings::s_combineShortcutKeyName;
// Stored KEY_ names of the Ctrl keys, written after "CTRL+" in the file.
QMap<CombineShortcutKey, QString> Settings::s_combineShortcutKeyName_1;
// Holds stored names only; the display names are the list from
// get_cnEnSwitchShortcutKey_display_names, in the same order.
QMap<CnEnSwitchShortcutKey, QString> Settings::s_cnEnSwitchShortcutKeyName;

void Settings::init_const_data_member()
{
    static const char *const singleDisplay[SINGLE_SHORTCUT_KEY_COUNT] = {
        "禁止",        "分号( ; )", "引号( ' )", "逗号( , )",  "句号( . )",
        "反引号( ` )", "左中( [ )", "右中( ] )", "反斜( \\ )", "除号( / )",
        "u",           "i",         "v",         "z"};
    static const char *const singleStored[SINGLE_SHORTCUT_KEY_COUNT] = {
        "0", "59", "39", "44", "46", "96", "91", "93", "92", "47", "117", "105", "118", "122"};
    s_singleShortcutKeyName.clear();
    s_singleShortcutKeyName_1.clear();
    for (int i = 0; i < SINGLE_SHORTCUT_KEY_COUNT; ++i) {
        s_singleShortcutKeyName.insert(SingleShortcutKey(i), QString::fromUtf8(singleDisplay[i]));
        s_singleShortcutKeyName_1.insert(SingleShortcutKey(i), QString::fromUtf8(singleStored[i]));
    }

    // The fixed rows take values 0 to 21 in enum order; value keeps counting from there, so after
    // them it is 22 and the F keys fill 22 to 33, then the letters fill 34 to 59, matching KEY_F1
    // = 22 and KEY_A = 34.
    static const char *const combineFixed[][2] = {
        {"禁止", "KEY_NONE"},
        {"Insert", "KEY_INSERT"},
        {"Del", "KEY_DEL"},
        {"Esc", "KEY_ESC"},
        {"Backspace", "KEY_BACKSPACE"},
        {"Home", "KEY_HOME"},
        {"End", "KEY_END"},
        {"←", "KEY_LEFT"},
        {"→", "KEY_RIGHT"},
        {"↑", "KEY_UP"},
        {"↓", "KEY_DOWN"},
        {"引号( ' )", "KEY_QUOTE"},
        {"分号( ; )", "KEY_SEMICOLON"},
        {"反斜杠( \\ )", "KEY_BACK_SLASH"},
        {"左中( [ )", "KEY_LEFT_BRACKETS"},
        {"右中( ] )", "KEY_RIGHT_BRACKETS"},
        {"逗号( , )", "KEY_COMMA"},
        {"句号( . )", "KEY_PERIOD"},
        {"除号( / )", "KEY_SLASH"},
        {"反引号( ` )", "KEY_BACK_QUOTE"},
        {"=", "KEY_EQUAL"},
        {"-", "KEY_DASH"},
    };
    s_combineShortcutKeyName.clear();
    s_combineShortcutKeyName_1.clear();
    int value = 0;
    for (const auto &entry : combineFixed) {
        s_combineShortcutKeyName.insert(CombineShortcutKey(value), QString::fromUtf8(entry[0]));
        s_combineShortcutKeyName_1.insert(CombineShortcutKey(value), QString::fromUtf8(entry[1]));
        ++value;
    }
    for (int f = 1; f <= 12; ++f, ++value) {
        s_combineShortcutKeyName.insert(CombineShortcutKey(value), QStringLiteral("F%1").arg(f));
        s_combineShortcutKeyName_1.insert(CombineShortcutKey(value),
                                          QStringLiteral("KEY_F%1").arg(f));
    }
    // Letters are shown in lower case and stored in upper case, for example 'q' becomes value 50,
    // shown as "q" and stored as "KEY_Q".
    for (char c = 'a'; c <= 'z'; ++c, ++value) {
        s_combineShortcutKeyName.insert(CombineShortcutKey(value), QString(QLatin1Char(c)));
        s_combineShortcutKeyName_1.insert(CombineShortcutKey(value),
                                          QStringLiteral("KEY_") + QChar(QLatin1Char(c)).toUpper());
    }

    static const char *const switchStored[CN_EN_SWITCH_KEY_COUNT] = {
        "KEY_NONE",      "KEY_LEFT_SHIFT", "KEY_RIGHT_SHIFT", "KEY_SHIFT",
        "KEY_LEFT_CTRL", "KEY_RIGHT_CTRL", "KEY_CTRL"};
    s_cnEnSwitchShortcutKeyName.clear();
    for (int i = 0; i < CN_EN_SWITCH_KEY_COUNT; ++i)
        s_cnEnSwitchShortcutKeyName.insert(CnEnSwitchShortcutKey(i),
                                           QString::fromLatin1(switchStored[i]));

    // Signals between the keyboards, the settings window and the custom-key
    // dialog carry these by value, also across queued connections.
    qRegisterMetaType<CustomKeyValue>("CustomKeyValue");
    // Also registered under their own names, so queued signals that carry a symbol key or a
    // word-group option can be delivered.
    qRegisterMetaType<SymbolKeyIdx>("SymbolKeyIdx");
    qRegisterMetaType<AutoWordGroupOpt>("AutoWordGroupOpt");
}

QString Settings::get_singleShortcutKey_name(SingleShortcutKey key)
{
    // A key with no entry in the map gives an empty string.
    return s_singleShortcutKeyName.value(key);
}

QString Settings::get_singleShortcutKey_name_1(SingleShortcutKey key)
{
    return s_singleShortcutKeyName_1.value(key);
}

QString Settings::get_combineShortcutKey_name(CombineShortcutKey key)
{
    return s_combineShortcutKeyName.value(key);
}

QString Settings::get_combineShortcutKey_name_1(CombineShortcutKey key)
{
    return s_combineShortcutKeyName_1.value(key);
}

QString Settings::get_cnEnSwitchShortcutKey_name_1(CnEnSwitchShortcutKey key)
{
    return s_cnEnSwitchShortcutKeyName.value(key);
}

QStringList Settings::get_cnEnSwitchShortcutKey_display_names()
{
    // Index in this list equals the CnEnSwitchShortcutKey value, so a combo box index can be cast
    // straight to the enum.
    return {QStringLiteral("禁用"),  QStringLiteral("左Shift"), QStringLiteral("右Shift"),
            QStringLiteral("Shift"), QStringLiteral("左Ctrl"),  QStringLiteral("右Ctrl"),
            QStringLiteral("Ctrl")};
}

QStringList Settings::get_recodeSelectShortcutKey_display_names()
{
    return {QStringLiteral("无"), QStringLiteral("分号，单引号"), QStringLiteral("逗号，句号"),
            QStringLiteral("左Ctrl，右Ctrl"), QStringLiteral("左Shift，右Shift")};
}

QStringList Settings::get_candiPageShortcutKey_display_names()
{
    return {QStringLiteral("减号，等号"), QStringLiteral("逗号，句号"),
            QStringLiteral("上箭头，下箭头"), QStringLiteral("PageUp，PageDown")};
}

QStringList Settings::get_customShortcutFunction_display_names()
{
    return {QStringLiteral("反查编码"),     QStringLiteral("在线加词"),
            QStringLiteral("在线删词"),     QStringLiteral("切换软键盘"),
            QStringLiteral("切换字符集"),   QStringLiteral("切换输入模式"),
            QStringLiteral("切换简入繁出"), QStringLiteral("显/隐状态栏"),
            QStringLiteral("显/隐候选窗"),  QStringLiteral("切换词库"),
            QStringLiteral("切换皮肤"),     QStringLiteral("快删上屏项"),
            QStringLiteral("标点自动配对")};
}

namespace {
// The key-table row of a function's Ctrl key: the Ctrl rows follow the
// order of the functions. Null outside the functions.
const SettingKey *ctrl_row(CustomShortcutFunction func)
{
    // index counts only CtrlShortcut rows, and the post-increment compares before counting, so
    // function 0 matches the first such row, function 1 the second, and so on.
    int index = 0;
    for (const SettingKey &row : setting_keys()) {
        if (row.form == SettingForm::CtrlShortcut && index++ == func)
            return &row;
    }
    return nullptr;
}
} // namespace

QString Settings::get_customShortcutFunction_key(CustomShortcutFunction func)
{
    const SettingKey *row = ctrl_row(func);
    // Returns the row's key name inside the ShortcutKey group, or an empty string when no row
    // matches the function.
    return row ? QString::fromLatin1(row->key) : QString();
}

SingleShortcutKey Settings::convert_name_to_singleShortcutKey(const QString &name)
{
    // Only the text before the first '+' is compared, so "59" and "59+x" both give SKEY_SEMICOLON;
    // an unknown name gives SKEY_NONE.
    const QString first = name.split(QLatin1Char('+')).first();
    for (int i = 0; i < SINGLE_SHORTCUT_KEY_COUNT; ++i) {
        if (s_singleShortcutKeyName_1.value(SingleShortcutKey(i)) == first)
            return SingleShortcutKey(i);
    }
    return SKEY_NONE;
}

CombineShortcutKey Settings::convert_name_to_combineShortcutKey(const QString &name)
{
    // Stored names look like "CTRL+KEY_Q": the second piece "KEY_Q" is looked up and gives 50. A
    // name without '+' gives KEY_NONE, and any pieces after the second are ignored.
    const QStringList pieces = name.split(QLatin1Char('+'));
    if (pieces.size() < 2)
        return KEY_NONE;
    for (int i = 0; i < COMBINE_SHORTCUT_KEY_COUNT; ++i) {
        if (s_combineShortcutKeyName_1.value(CombineShortcutKey(i)) == pieces.at(1))
            return CombineShortcutKey(i);
    }
    return KEY_NONE;
}

CnEnSwitchShortcutKey Settings::convert_name_to_cnEnSwitchShortcutKey(const QString &name)
{
    // Exact match only, so the stored "KEY_NONE" maps to KEY_SWITCH_NONE and any unknown text also
    // falls back to it.
    for (int i = 0; i < CN_EN_SWITCH_KEY_COUNT; ++i) {
        if (s_cnEnSwitchShortcutKeyName.value(CnEnSwitchShortcutKey(i)) == name)
            return CnEnSwitchShortcutKey(i);
    }
    return KEY_SWITCH_NONE;
}

CombineShortcutKey Settings::get_customShortcutFunc_shortcutkey(CustomShortcutFunction func)
{
    const SettingKey *row = ctrl_row(func);
    // The Working value is read as an integer and cast to the enum without a range check.
    return row ? CombineShortcutKey(row->get(SettingCopy::Working).toInt()) : KEY_NONE;
}

void Settings::set_customShortcutFunc_shortcutkey(CustomShortcutFunction func,
                                                  CombineShortcutKey key)
{
    const SettingKey *row = ctrl_row(func);
    if (!row) {
        qWarning() << "shortcut function" << int(func) << "is invalid!";
        return;
    }
    // Only the Working copy changes; mark_notify flags the change.
    row->set(SettingCopy::Working, int(key));
    mark_notify();
}

QString Settings::get_customShortcutFunc_shortcutkey_name(CustomShortcutFunction func)
{
    const QString name = get_combineShortcutKey_name(get_customShortcutFunc_shortcutkey(func));
    // KEY_NONE shows as "禁止" and is reported as "无"; any other key gets a prefix, for example
    // KEY_F5 becomes "Ctrl+F5".
    if (name == QStringLiteral("禁止"))
        return QStringLiteral("无");
    return QStringLiteral("Ctrl+") + name;
}

SingleShortcutKey Settings::get_tmp_english_shortcutkey()
{
    return setting_records(SettingCopy::Working).shortcutKey.tempEnglish;
}

SingleShortcutKey Settings::get_quick_input_shortcutkey()
{
    return setting_records(SettingCopy::Working).shortcutKey.shortcutInput;
}

SingleShortcutKey Settings::get_tmp_pinyin_shortcutkey()
{
    return setting_records(SettingCopy::Working).shortcutKey.tempPinyin;
}

// The member pointer lets the three single-key setters share this lookup. A display name that
// matches no key leaves the field unchanged and calls no mark_notify.
void Settings::set_single_key_by_display_name(SingleShortcutKey SettingShortcutKey::*field,
                                              const QString &displayName)
{
    for (int i = 0; i < SINGLE_SHORTCUT_KEY_COUNT; ++i) {
        if (s_singleShortcutKeyName.value(SingleShortcutKey(i)) == displayName) {
            setting_records(SettingCopy::Working).shortcutKey.*field = SingleShortcutKey(i);
            mark_notify();
            return;
        }
    }
}

void Settings::set_tmp_english_shortcutkey(const QString &displayName)
{
    set_single_key_by_display_name(&SettingShortcutKey::tempEnglish, displayName);
}

void Settings::set_shortcut_input_shortcutkey(const QString &displayName)
{
    set_single_key_by_display_name(&SettingShortcutKey::shortcutInput, displayName);
}

void Settings::set_tmp_pinyin_shortcutkey(const QString &displayName)
{
    set_single_key_by_display_name(&SettingShortcutKey::tempPinyin, displayName);
}

RcodeSelectShortcutKey Settings::get_recode_select_key()
{
    return setting_records(SettingCopy::Working).candidateWinOption.recodeSelectKey;
}

void Settings::set_recode_select_key(RcodeSelectShortcutKey key)
{
    // Row index is the enum value; each row gives the names of the second-candidate and
    // third-candidate keys that are written beside the enum.
    static const char *const names[RCODE_SELECT_KEY_COUNT][2] = {
        {"KEY_NONE", "KEY_NONE"},
        {"KEY_SEMICOLON", "KEY_QUOTE"},
        {"KEY_COMMA", "KEY_PERIOD"},
        {"KEY_LEFT_CTRL", "KEY_RIGHT_CTRL"},
        {"KEY_LEFT_SHIFT", "KEY_RIGHT_SHIFT"}};
    SettingCandidateWinOption &working = setting_records(SettingCopy::Working).candidateWinOption;
    working.recodeSelectKey = key;
    // An out-of-range key is still stored in recodeSelectKey, but the two name fields keep their
    // earlier text.
    if (key >= 0 && key < RCODE_SELECT_KEY_COUNT) {
        working.secondRecodeKey = QString::fromLatin1(names[key][0]);
        working.thirdRecodeKey = QString::fromLatin1(names[key][1]);
    }
    mark_notify();
}

CandiPageShortcutKey Settings::get_candi_page_key()
{
    return setting_records(SettingCopy::Working).candidateWinOption.candiPageKey;
}

void Settings::set_candi_page_key(CandiPageShortcutKey key)
{
    // "KEY_PAGE_DWON" is the name the engine reads; it must stay spelled so.
    static const char *const names[CANDI_PAGE_KEY_COUNT][2] = {{"KEY_DASH", "KEY_EQUAL"},
                                                               {"KEY_COMMA", "KEY_PERIOD"},
                                                               {"KEY_UP", "KEY_DOWN"},
                                                               {"KEY_PAGE_UP", "KEY_PAGE_DWON"}};
    SettingCandidateWinOption &working = setting_records(SettingCopy::Working).candidateWinOption;
    working.candiPageKey = key;
    // Same rule as for the recode keys: an out-of-range value is stored, but prevPageKey and
    // nextPageKey keep their old names.
    if (key >= 0 && key < CANDI_PAGE_KEY_COUNT) {
        working.prevPageKey = QString::fromLatin1(names[key][0]);
        working.nextPageKey = QString::fromLatin1(names[key][1]);
    }
    mark_notify();
}

void Settings::restore_default_shortcutkey()
{
    // Restores every row of the ShortcutKey group, which covers the single keys, the Ctrl keys and
    // the switch key.
    restore_rows([](const SettingKey &row) { return qstrcmp(row.group, "ShortcutKey") == 0; });
    mark_notify();
}

void Settings::restore_default_customkey()
{
    // Restores only rows of SymbolList form, and calls no mark_notify.
    restore_rows([](const SettingKey &row) { return row.form == SettingForm::SymbolList; });
}

// ---- clash and free-key rules ----------------------------------------------------

namespace {
bool is_shift_switch(CnEnSwitchShortcutKey key)
{
    return key == KEY_LEFT_SHIFT || key == KEY_RIGHT_SHIFT || key == KEY_SHIFT;
}

bool is_ctrl_switch(CnEnSwitchShortcutKey key)
{
    return key == KEY_LEFT_CTRL || key == KEY_RIGHT_CTRL || key == KEY_CTRL;
}
} // namespace

ShortcutClash recode_select_clash(RcodeSelectShortcutKey choice, CandiPageShortcutKey page,
                                  CnEnSwitchShortcutKey cnEnSwitch)
{
    // Comma and period cannot both select candidates and turn pages. This test runs before the
    // switch-key test, so in that case PageKeys is the result.
    if (choice == RCODE_COMMA_PERIOD && page == PAGE_COMMA_PERIOD)
        return ShortcutClash::PageKeys;
    // Reuses the switch-side rule but reports it from the recode side; for example
    // RCODE_LCTRL_RCTRL with KEY_CTRL gives SwitchKey.
    if (switch_key_clash(cnEnSwitch, choice) != ShortcutClash::None)
        return ShortcutClash::SwitchKey;
    return ShortcutClash::None;
}

ShortcutClash page_key_clash(CandiPageShortcutKey choice, RcodeSelectShortcutKey recode)
{
    return choice == PAGE_COMMA_PERIOD && recode == RCODE_COMMA_PERIOD ? ShortcutClash::RecodeKeys
                                                                       : ShortcutClash::None;
}

ShortcutClash switch_key_clash(CnEnSwitchShortcutKey choice, RcodeSelectShortcutKey recode)
{
    // Any Ctrl switch key, left, right or either, clashes with the Ctrl recode pair, and any Shift
    // switch key clashes with the Shift pair.
    const bool clash = (is_ctrl_switch(choice) && recode == RCODE_LCTRL_RCTRL) ||
                       (is_shift_switch(choice) && recode == RCODE_LSHIFT_RSHIFT);
    return clash ? ShortcutClash::RecodeKeys : ShortcutClash::None;
}

QVector<CombineShortcutKey> free_ctrl_keys(CustomShortcutFunction func,
                                           const QVector<CombineShortcutKey> &assigned)
{
    QVector<CombineShortcutKey> free;
    // assigned is indexed by function. KEY_NONE is always offered because the inner loop is
    // skipped for it, and the function's own key stays offered so its current choice remains in
    // the list; for example, with assigned[3] = KEY_F1, function 5 loses F1 but function 3 keeps
    // it.
    for (int v = 0; v < COMBINE_SHORTCUT_KEY_COUNT; ++v) {
        bool taken = false;
        for (int f = 0; f < assigned.size() && v != KEY_NONE && !taken; ++f)
            taken = f != func && assigned.at(f) == v;
        if (!taken)
            free << CombineShortcutKey(v);
    }
    return free;
}

QVector<SingleShortcutKey> free_single_keys(SingleShortcutKey other1, SingleShortcutKey other2)
{
    QVector<SingleShortcutKey> free;
    for (int v = 0; v < SINGLE_SHORTCUT_KEY_COUNT; ++v)
        if (v == SKEY_NONE || (v != other1 && v != other2))
            free << SingleShortcutKey(v);
    return free;
}
