// The key table and the accessors its rows use to reach the store's fields.
#include "settings/settingkeys.h"

#include "skin/skinchoice.h"
#include "settings/settings.h"

#include <QColor>
#include <QFont>
#include <QMutexLocker>

#include <type_traits>

QMutex &lexicon_name_mutex(); // settings.cpp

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
    if constexpr (std::is_enum_v<T>)
        return int(value);
    else if constexpr (std::is_same_v<T, char>)
        return int(uchar(value));
    else
        return QVariant::fromValue(value);
}

template <class T> void from_variant(T &field, const QVariant &value)
{
    if constexpr (std::is_enum_v<T>)
        field = T(value.toInt());
    else if constexpr (std::is_same_v<T, char>)
        field = char(value.toInt());
    else
        field = value.value<T>();
}

template <auto Committed, auto Working> auto &copy_of(SettingCopy copy)
{
    return copy == SettingCopy::Committed ? *Committed : *Working;
}

// A member of a group record, in the committed or the working copy.
template <auto Committed, auto Working, auto Member> QVariant member_get(SettingCopy copy)
{
    return to_variant(copy_of<Committed, Working>(copy).*Member);
}

template <auto Committed, auto Working, auto Member>
void member_set(SettingCopy copy, const QVariant &value)
{
    from_variant(copy_of<Committed, Working>(copy).*Member, value);
}

// A plain variable kept in two copies.
template <auto Committed, auto Working> QVariant variable_get(SettingCopy copy)
{
    return to_variant(copy_of<Committed, Working>(copy));
}

template <auto Committed, auto Working> void variable_set(SettingCopy copy, const QVariant &value)
{
    from_variant(copy_of<Committed, Working>(copy), value);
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
    SettingCustomKey keys[SYMBOL_KEY_COUNT];
    auto text = [](char32_t cp) { return cp ? QString::fromUcs4(&cp, 1) : QString(); };
    for (int k = 0; k < SYMBOL_KEY_COUNT; ++k) {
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
    for (int k = 0; k < SYMBOL_KEY_COUNT; ++k)
        out += keys[k].*first + QLatin1Char(' ') + keys[k].*second + QLatin1Char(' ');
    return out;
}

void parse_symbol_list(const QString &value, QString SettingCustomKey::*first,
                       QString SettingCustomKey::*second, SettingCustomKey *keys)
{
    const QStringList pieces = value.split(QLatin1Char(' '));
    for (int k = 0; k < SYMBOL_KEY_COUNT && 2 * k + 1 < pieces.size(); ++k) {
        keys[k].*first = pieces.at(2 * k);
        keys[k].*second = pieces.at(2 * k + 1);
    }
}

namespace {
// The valueList of the soft keyboard's (First = charNormal) or the
// punctuation's (First = markNormal) symbols, in either copy.
template <auto Committed, auto Working, QString SettingCustomKey::*First,
          QString SettingCustomKey::*Second>
QVariant symbols_get(SettingCopy copy)
{
    return symbol_list(copy_of<Committed, Working>(copy), First, Second);
}

template <auto Committed, auto Working, QString SettingCustomKey::*First,
          QString SettingCustomKey::*Second>
void symbols_set(SettingCopy copy, const QVariant &value)
{
    parse_symbol_list(value.toString(), First, Second, copy_of<Committed, Working>(copy));
}
} // namespace

const QVector<SettingKey> &setting_keys()
{
    using S = Settings;
    using F = SettingForm;
    // A field of a group record: FIELD(s_common, codeRemind).
#define FIELD(record, member)                                                                      \
    &member_get<&S::record, &S::record##Buf, &decltype(S::record)::member>,                        \
        &member_set<&S::record, &S::record##Buf, &decltype(S::record)::member>
    // The symbols of all keys as one valueList: SYMBOLS(charNormal, charShift).
#define SYMBOLS(first, second)                                                                     \
    &symbols_get<&S::s_customKey, &S::s_customKeyBuf, &SettingCustomKey::first,                    \
                 &SettingCustomKey::second>,                                                       \
        &symbols_set<&S::s_customKey, &S::s_customKeyBuf, &SettingCustomKey::first,                \
                     &SettingCustomKey::second>
    // The lexicon name is read by the backup worker's thread too.
    auto lexiconGet = [](SettingCopy) -> QVariant {
        QMutexLocker lock(&lexicon_name_mutex());
        return S::s_curUsedLexicon;
    };
    auto lexiconSet = [](SettingCopy, const QVariant &value) {
        QMutexLocker lock(&lexicon_name_mutex());
        S::s_curUsedLexicon = value.toString();
    };
    const QVariant keep; // absent: the field stays as it was
    const QVariant noColour = QVariant::fromValue(QColor());
    auto colour = [](int r, int g, int b) { return QVariant::fromValue(QColor(r, g, b)); };
    auto str = [](const char *text) { return QVariant(QString::fromLatin1(text)); };
    auto ctrl = [&](const char *key, CombineShortcutKey restore, QVariant (*get)(SettingCopy),
                    void (*set)(SettingCopy, const QVariant &)) {
        return SettingKey{
            "ShortcutKey", key, F::CtrlShortcut, int(restore), int(KEY_NONE), 0, 0, false, nullptr,
            get,           set};
    };

    static const QVector<SettingKey> table = {
        {"Common", "codeRemind", F::Bool, true, false, 0, 0, false, nullptr,
         FIELD(s_common, codeRemind)},
        {"Common", "spaceFullWhenCharHalf", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_common, spaceFullWhenCharHalf)},
        {"Common", "wordThink", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_common, wordThink)},
        {"Common", "smartMark", F::Bool, true, false, 0, 0, false, nullptr,
         FIELD(s_common, smartMark)},
        {"Common", "remindExistWord", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_common, remindExistWord)},
        {"Common", "alertWhenEmptyCode", F::Bool, true, false, 0, 0, false, nullptr,
         FIELD(s_common, alertWhenEmptyCode)},
        {"Common", "autoAdjustFreq", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_common, autoAdjustFreq)},
        {nullptr, "useAudioFile", F::NotStored, true, keep, 0, 0, false, nullptr,
         FIELD(s_common, useAudioFile)},

        {"Advanced", "shiftCommitChar", F::Bool, true, false, 0, 0, false, nullptr,
         FIELD(s_advance, shiftCommitChar)},
        {"Advanced", "typeEffect", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_advance, typeEffect)},
        {"Advanced", "recodeCalib", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_advance, recodeCalib)},
        {"Advanced", "autoWordGroupOpt", F::Enum, int(AWG_VANISH_ON_CLOSE), int(AWG_FORBID), 0, 3,
         false, nullptr, FIELD(s_advance, autoWordGroupOpt)},
        {nullptr, "inputStatistic", F::NotStored, false, keep, 0, 0, false, nullptr,
         FIELD(s_advance, inputStatistic)},

        {"Others", "autoToEnStr", F::String, str("www. ftp: http mail. bbs."), QString(), 0, 0,
         false, nullptr, FIELD(s_others, autoToEnStr)},
        {"Others", "autoToHalfMarkFlg", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_others, autoToHalfMarkFlg)},
        {nullptr, "autoToHalfMark", F::NotStored, str("."), keep, 0, 0, false, nullptr,
         FIELD(s_others, autoToHalfMark)},

        // New users follow the desktop's light or dark choice; a file that
        // names a skin keeps it.
        {"Ui", "curSkinId", F::SkinChoice, follow_desktop_skin_id(), follow_desktop_skin_id(), 0, 0,
         false, nullptr, FIELD(s_ui, curSkinId)},
        {"Ui", "toolbarAutoExpand", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_ui, toolbarAutoExpand)},
        {"Ui", "uiAudioEffect", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_ui, uiAudioEffect)},
        {"Ui", "showRealtimeHelp", F::Bool, true, false, 0, 0, false, nullptr,
         FIELD(s_ui, showRealtimeHelp)},
        {"Ui", "hideToolbar", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_ui, hideToolbar)},
        {"Ui", "toolbarTransparency", F::Int, 0, 0, 0, 100, false, nullptr,
         FIELD(s_ui, toolbarTransparency)},
        {nullptr, "toolbarAutoLocate", F::NotStored, false, keep, 0, 0, false, nullptr,
         FIELD(s_ui, toolbarAutoLocate)},

        // New users follow what the input method asks for; a file without
        // the key keeps one row.
        {"CandidateWinUi", "candiWinDispMode", F::Enum, int(CANDIWIN_FOLLOW_FRAMEWORK),
         int(CANDIWIN_HORIZONTAL), 0, 3, false, nullptr, FIELD(s_candidateWinUi, candiWinDispMode)},
        {"CandidateWinUi", "separateChar", F::Char, int('.'), 0, 0, 0, false, nullptr,
         FIELD(s_candidateWinUi, separateChar)},
        {"CandidateWinUi", "useGradientColor", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_candidateWinUi, useGradientColor)},
        {"CandidateWinUi", "useBgImage", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_candidateWinUi, useBgImage)},
        {"CandidateWinUi", "enableTiled", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_candidateWinUi, enableTiled)},
        {"CandidateWinUi", "radius", F::Int, 5, 0, 0, 99, false, nullptr,
         FIELD(s_candidateWinUi, radius)},
        {"CandidateWinUi", "transparency", F::Int, 0, 0, 0, 100, false, nullptr,
         FIELD(s_candidateWinUi, transparency)},
        {"CandidateWinUi", "candiWordCount", F::Int, 5, 5, 1, 10, false, nullptr,
         FIELD(s_candidateWinUi, candiWordCount)},
        {"CandidateWinUi", "candiCharCount", F::Int, 9, 0, 0, 99, false, nullptr,
         FIELD(s_candidateWinUi, candiCharCount)},
        {"CandidateWinUi", "candiTextFont", F::Font, QVariant::fromValue(default_candidate_font()),
         keep, 0, 0, false, nullptr, FIELD(s_candidateWinUi, candiTextFont)},
        {"CandidateWinUi", "bgColor", F::Colour, colour(0xff, 0xff, 0xff), noColour, 0, 0, false,
         nullptr, FIELD(s_candidateWinUi, bgColor)},
        {"CandidateWinUi", "gradientColor0", F::Colour, colour(0xff, 0xff, 0xff), noColour, 0, 0,
         false, nullptr, FIELD(s_candidateWinUi, gradientColor0)},
        {"CandidateWinUi", "gradientColor1", F::Colour, colour(0xff, 0xff, 0xff), noColour, 0, 0,
         false, nullptr, FIELD(s_candidateWinUi, gradientColor1)},
        {"CandidateWinUi", "borderColor", F::Colour, colour(0xa4, 0xc1, 0xe2), noColour, 0, 0,
         false, nullptr, FIELD(s_candidateWinUi, borderColor)},
        {"CandidateWinUi", "bgImage", F::String, QString(), QString(), 0, 0, false, nullptr,
         FIELD(s_candidateWinUi, bgImage)},
        {"CandidateWinUi", "candiWordTextColor", F::Colour, colour(0x5f, 0x5b, 0x52), noColour, 0,
         0, false, nullptr, FIELD(s_candidateWinUi, candiWordTextColor)},
        {"CandidateWinUi", "candiPromptTextColor", F::Colour, colour(0x5f, 0x5b, 0x52), noColour, 0,
         0, false, nullptr, FIELD(s_candidateWinUi, candiPromptTextColor)},

        {"CandidateWinOptions", "recodeSelectKey", F::Enum, int(RCODE_SEMICOLON_QUOTE),
         int(RCODE_SEMICOLON_QUOTE), 0, RCODE_SELECT_KEY_COUNT, false, nullptr,
         FIELD(s_candidateWinOption, recodeSelectKey)},
        {"CandidateWinOptions", "secondRecodeKey", F::String, str("KEY_SEMICOLON"), QString(), 0, 0,
         false, nullptr, FIELD(s_candidateWinOption, secondRecodeKey)},
        {"CandidateWinOptions", "thirdRecodeKey", F::String, str("KEY_QUOTE"), QString(), 0, 0,
         false, nullptr, FIELD(s_candidateWinOption, thirdRecodeKey)},
        {"CandidateWinOptions", "candiPageKey", F::Enum, int(PAGE_DASH_EQUAL), int(PAGE_DASH_EQUAL),
         0, CANDI_PAGE_KEY_COUNT, false, nullptr, FIELD(s_candidateWinOption, candiPageKey)},
        {"CandidateWinOptions", "prevPageKey", F::String, str("KEY_DASH"), QString(), 0, 0, false,
         nullptr, FIELD(s_candidateWinOption, prevPageKey)},
        {"CandidateWinOptions", "nextPageKey", F::String, str("KEY_EQUAL"), QString(), 0, 0, false,
         nullptr, FIELD(s_candidateWinOption, nextPageKey)},
        {"CandidateWinOptions", "cursorFollow", F::Bool, true, false, 0, 0, false, nullptr,
         FIELD(s_candidateWinOption, cursorFollow)},
        {"CandidateWinOptions", "hideCandiWin", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_candidateWinOption, hideCandiWin)},
        {"CandidateWinOptions", "showOpRemindInfo", F::Bool, true, false, 0, 0, false, nullptr,
         FIELD(s_candidateWinOption, showOpRemindInfo)},
        {"CandidateWinOptions", "shiftSelectRecode", F::Bool, false, false, 0, 0, true, nullptr,
         FIELD(s_candidateWinOption, shiftSelectRecode)},

        // The thirteen Ctrl functions, in the order of CustomShortcutFunction.
        ctrl("backFindCode", KEY_SLASH, FIELD(s_shortcutKey, backFindCode)),
        ctrl("onlineAddWord", KEY_EQUAL, FIELD(s_shortcutKey, onlineAddWord)),
        ctrl("onlineDelWord", KEY_DASH, FIELD(s_shortcutKey, onlineDelWord)),
        ctrl("switchVKb", KEY_ESC, FIELD(s_shortcutKey, switchVKb)),
        ctrl("switchCharSet", KEY_M, FIELD(s_shortcutKey, switchCharSet)),
        ctrl("switchInputMode", KEY_BACK_SLASH, FIELD(s_shortcutKey, switchInputMode)),
        ctrl("switchChttrans", KEY_J, FIELD(s_shortcutKey, switchChttrans)),
        ctrl("showHideToolbar", KEY_LEFT, FIELD(s_shortcutKey, showHideToolbar)),
        ctrl("showHideCandiWin", KEY_RIGHT, FIELD(s_shortcutKey, showHideCandiWin)),
        ctrl("switchLexicon", KEY_QUOTE, FIELD(s_shortcutKey, switchLexicon)),
        ctrl("switchSkin", KEY_NONE, FIELD(s_shortcutKey, switchSkin)),
        ctrl("quickDelScreenItem", KEY_BACKSPACE, FIELD(s_shortcutKey, quickDelScreenItem)),
        ctrl("markAutoPair", KEY_DEL, FIELD(s_shortcutKey, markAutoPair)),
        {"ShortcutKey", "tempEnglish", F::SingleShortcut, int(SKEY_NONE), int(SKEY_NONE), 0, 0,
         false, nullptr, FIELD(s_shortcutKey, tempEnglish)},
        {"ShortcutKey", "shortcutInput", F::SingleShortcut, int(SKEY_NONE), int(SKEY_NONE), 0, 0,
         false, nullptr, FIELD(s_shortcutKey, shortcutInput)},
        {"ShortcutKey", "tempPinyin", F::SingleShortcut, int(SKEY_BACK_QUOTE), int(SKEY_NONE), 0, 0,
         false, nullptr, FIELD(s_shortcutKey, tempPinyin)},
        {"ShortcutKey", "cnEnSwitch", F::SwitchShortcut, int(KEY_SHIFT), int(KEY_SWITCH_NONE), 0, 0,
         false, nullptr, FIELD(s_shortcutKey, cnEnSwitch)},
        {"ShortcutKey", "disableFullHalfSwitch", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_shortcutKey, disableFullHalfSwitch)},
        {"ShortcutKey", "disableAllShortcutKey", F::Bool, false, false, 0, 0, false, nullptr,
         FIELD(s_shortcutKey, disableAllShortcutKey)},

        // A file without a list leaves the symbols as they were.
        {"CoustomChar", "valueList", F::SymbolList, default_symbol_list(0), keep, 0, 0, false,
         nullptr, SYMBOLS(charNormal, charShift)},
        {"CoustomMark", "valueList", F::SymbolList, default_symbol_list(2), keep, 0, 0, false,
         nullptr, SYMBOLS(markNormal, markShift)},

        // The lexicon and the enter-clears flag have one copy only.
        {"Misc", "curUsedLexicon", F::Lexicon, str("default"), str("default"), 0, 0, false, nullptr,
         lexiconGet, lexiconSet},
        {"Misc", "wubiTable", F::LexiconTable, QVariant(), QVariant(), 0, 0, false, "corelex.mb"},
        {"Misc", "pinyinTable", F::LexiconTable, QVariant(), QVariant(), 0, 0, false, "attach.mb"},
        {"Misc", "enterClear", F::Bool, true, true, 0, 0, false, nullptr,
         &variable_get<&S::s_miscSetting, &S::s_miscSetting>,
         &variable_set<&S::s_miscSetting, &S::s_miscSetting>},
        {nullptr, "showAllGroup", F::NotStored, false, keep, 0, 0, false, nullptr,
         &variable_get<&S::s_isShowAllGroup, &S::s_isShowAllGroupBuf>,
         &variable_set<&S::s_isShowAllGroup, &S::s_isShowAllGroupBuf>},
    };
#undef FIELD
#undef SYMBOLS
    return table;
}
