// Every control of the settings window with the config.ini keys it edits:
// one row per control, what a user sets in it, and what OK then leaves in
// config.ini. tst_settingwin walks the rows in both directions (control to
// file through OK, file to control through opening). The rows say which
// control edits which key independently of the window's own code, so they
// can be checked against any table the window keeps of its bindings.
#pragma once

#include "settings/settingtypes.h"
#include "testenv.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace settingcontrols {

// How a user sets the control, and how it shows a value.
enum class Kind
{
    Check,        // click a check box; shows checked or not
    Spin,         // type the number into a spin box
    ComboIndex,   // choose the item at an index
    ComboText,    // choose the item with a text
    LineText,     // type into a line edit
    ColourButton, // click, pick the colour in the colour dialog; shows it when the dialog opens
    FontButton,   // click, pick the font in the font dialog; likewise
    ImageButton,  // click, pick the file in the file dialog; shows in the preview
    FunctionKey,  // choose the function in cmbFunction, then its key in cmbShortcutKey
    CustomKey,    // click a key of an embedded keyboard, type both symbols, confirm
    Button        // click (and answer Yes to a question)
};

// Which way a row holds: OK writes the file values, opening shows them.
enum class Way
{
    Both,
    Written, // an action, nothing to show
    Shown,   // read by the load, written by nobody: a hand-edited value survives
    Neither  // not stored: OK leaves config.ini as it was
};

struct Row
{
    QString name;    // the test row
    QString control; // object name of the control
    Kind kind;
    QVariant value;          // what the user sets, as the control shows it
    QVariantMap file;        // config.ini keys and the values that go with it
    QVariantMap preset = {}; // config.ini before the window opens
    Way way = Way::Both;
    int index = -1; // the function (FunctionKey), the symbol key (CustomKey)
};

// Controls that are built but hidden, or edit nothing stored, still get a
// row: setting them must leave config.ini as it was. Every value differs
// from the default, which the test checks before it sets the control.
inline QVector<Row> rows()
{
    using K = Kind;
    const QVariantMap gradient{{"CandidateWinUi/useGradientColor", true}};
    const QVariantMap picture{{"CandidateWinUi/useBgImage", true}};
    const QString image = testenv::scratch_dir() + QStringLiteral("/pictures/bg.png");
    QVector<Row> r = {
        // Common.
        {"codeRemind", "ckbCodeRemind", K::Check, false, {{"Common/codeRemind", false}}},
        {"wordThink", "ckbWordThink", K::Check, true, {{"Common/wordThink", true}}},
        {"remindExistWord",
         "ckbRemindExistWord",
         K::Check,
         true,
         {{"Common/remindExistWord", true}}},
        {"autoAdjustFreq", "ckbAutoAdjustFreq", K::Check, true, {{"Common/autoAdjustFreq", true}}},
        {"spaceFullWhenCharHalf",
         "ckbSpaceFullWhenCharHalf",
         K::Check,
         true,
         {{"Common/spaceFullWhenCharHalf", true}}},
        {"smartMark", "ckbSmartMark", K::Check, false, {{"Common/smartMark", false}}},
        {"alertWhenEmptyCode",
         "ckbAlertWhenEmptyCode",
         K::Check,
         false,
         {{"Common/alertWhenEmptyCode", false}}},
        {"useAudioFile (hidden, not stored)",
         "ckbUseAudioFile",
         K::Check,
         false,
         {},
         {},
         Way::Neither},
        // Advanced.
        {"recodeCalib", "ckbRepeatCalib", K::Check, true, {{"Advanced/recodeCalib", true}}},
        {"typeEffect", "ckbTypeEffect", K::Check, true, {{"Advanced/typeEffect", true}}},
        {"shiftCommitChar",
         "ckbShiftCommitChar",
         K::Check,
         false,
         {{"Advanced/shiftCommitChar", false}}},
        {"inputStatistic (hidden, not stored)",
         "ckbInputStatistic",
         K::Check,
         true,
         {},
         {},
         Way::Neither},
        {"autoWordGroupOpt",
         "ckbAutoWordGroup",
         K::ComboIndex,
         0,
         {{"Advanced/autoWordGroupOpt", 0}}},
        // Others.
        {"autoToEnStr",
         "ledtAutoToEnStr",
         K::LineText,
         "www abc",
         {{"Others/autoToEnStr", "www abc"}}},
        {"autoToHalfMarkFlg",
         "ckbAutoHalfMarkAfterNum",
         K::Check,
         true,
         {{"Others/autoToHalfMarkFlg", true}}},
        {"autoToHalfMark (hidden, not stored)",
         "ledtAutoToHalf",
         K::LineText,
         ",",
         {},
         {},
         Way::Neither},
        // Interface.
        {"toolbarAutoLocate (hidden, not stored)",
         "ckbAutoLocate",
         K::Check,
         true,
         {},
         {},
         Way::Neither},
        {"lost location (hidden, edits nothing)",
         "cmbWhenLossLocation",
         K::ComboIndex,
         2,
         {},
         {},
         Way::Neither},
        {"toolbarAutoExpand", "ckbAutoExtend", K::Check, true, {{"Ui/toolbarAutoExpand", true}}},
        {"uiAudioEffect", "ckbEnableUiAudioEffect", K::Check, true, {{"Ui/uiAudioEffect", true}}},
        {"showRealtimeHelp", "ckbDispRealHelp", K::Check, false, {{"Ui/showRealtimeHelp", false}}},
        {"hideToolbar", "ckbHideToolbar", K::Check, true, {{"Ui/hideToolbar", true}}},
        {"toolbarTransparency",
         "spbToolbarTransparency",
         K::Spin,
         40,
         {{"Ui/toolbarTransparency", 40}}},
        {"curSkinId", "cmbSkinSelect", K::ComboText, "Blue", {{"Ui/curSkinId", "Blue"}}},
        // Candidate window.
        {"candiWinDispMode",
         "cmbCandiWinMode",
         K::ComboIndex,
         1,
         {{"CandidateWinUi/candiWinDispMode", 1}}},
        {"separateChar",
         "ledtSeparateChar",
         K::LineText,
         "!",
         {{"CandidateWinUi/separateChar", QChar('!')}}},
        {"useGradientColor",
         "ckbUseGradientBgColor",
         K::Check,
         true,
         {{"CandidateWinUi/useGradientColor", true}}},
        {"useBgImage", "ckbUseBgImage", K::Check, true, {{"CandidateWinUi/useBgImage", true}}},
        {"enableTiled",
         "ckbUseTile",
         K::Check,
         true,
         {{"CandidateWinUi/enableTiled", true}},
         picture},
        {"radius", "spbCornerRadian", K::Spin, 12, {{"CandidateWinUi/radius", 12}}},
        {"transparency",
         "spbCandiTransparency",
         K::Spin,
         30,
         {{"CandidateWinUi/transparency", 30}}},
        {"candiWordCount", "spbCandiItemNum", K::Spin, 8, {{"CandidateWinUi/candiWordCount", 8}}},
        {"candiCharCount", "spbCandiCharNum", K::Spin, 4, {{"CandidateWinUi/candiCharCount", 4}}},
        {"candiTextFont",
         "btnCandiFont",
         K::FontButton,
         QFont("DejaVu Serif", 17),
         {{"CandidateWinUi/candiTextFont", "DejaVu Serif 17"}}},
        {"bgColor",
         "btnCandiBg",
         K::ColourButton,
         QColor(10, 20, 30),
         {{"CandidateWinUi/bgColor", QColor(10, 20, 30)}}},
        {"bgImage",
         "btnCandiBg",
         K::ImageButton,
         image,
         {{"CandidateWinUi/bgImage", image}},
         picture},
        {"gradientColor0",
         "btnCandiBgColor0",
         K::ColourButton,
         QColor(40, 50, 60),
         {{"CandidateWinUi/gradientColor0", QColor(40, 50, 60)}},
         gradient},
        {"gradientColor1",
         "btnCandiBgColor1",
         K::ColourButton,
         QColor(70, 80, 90),
         {{"CandidateWinUi/gradientColor1", QColor(70, 80, 90)}},
         gradient},
        {"borderColor",
         "btnCandiBorderColor",
         K::ColourButton,
         QColor(200, 100, 50),
         {{"CandidateWinUi/borderColor", QColor(200, 100, 50)}}},
        {"candiWordTextColor",
         "btnCandiAutoWord",
         K::ColourButton,
         QColor(1, 2, 3),
         {{"CandidateWinUi/candiWordTextColor", QColor(1, 2, 3)}}},
        {"candiPromptTextColor",
         "btnCandiPrompt",
         K::ColourButton,
         QColor(4, 5, 6),
         {{"CandidateWinUi/candiPromptTextColor", QColor(4, 5, 6)}}},
        // Candidate options.
        {"recodeSelectKey",
         "cmb23RecodeSelect",
         K::ComboIndex,
         int(RCODE_COMMA_PERIOD),
         {{"CandidateWinOptions/recodeSelectKey", 2},
          {"CandidateWinOptions/secondRecodeKey", "KEY_COMMA"},
          {"CandidateWinOptions/thirdRecodeKey", "KEY_PERIOD"}}},
        {"candiPageKey",
         "cmbPrevNextPage",
         K::ComboIndex,
         3,
         {{"CandidateWinOptions/candiPageKey", 3},
          {"CandidateWinOptions/prevPageKey", "KEY_PAGE_UP"},
          {"CandidateWinOptions/nextPageKey", "KEY_PAGE_DWON"}}},
        {"cursorFollow",
         "ckbCursorFollow",
         K::Check,
         false,
         {{"CandidateWinOptions/cursorFollow", false}}},
        {"hideCandiWin",
         "ckbHideCandiChinese",
         K::Check,
         true,
         {{"CandidateWinOptions/hideCandiWin", true}}},
        {"showOpRemindInfo",
         "ckbDispOpPrompt",
         K::Check,
         false,
         {{"CandidateWinOptions/showOpRemindInfo", false}}},
        // Read by the load, written by nobody: a hand-edited value survives.
        {"shiftSelectRecode (hidden, read only)",
         "ckbShiftSelectRecode",
         K::Check,
         true,
         {{"CandidateWinOptions/shiftSelectRecode", true}},
         {},
         Way::Shown},
        // Shortcuts.
        {"disableAllShortcutKey",
         "ckbDisableAllShortcutKey",
         K::Check,
         true,
         {{"ShortcutKey/disableAllShortcutKey", true}}},
        {"disableFullHalfSwitch",
         "ckbDisableFullHalfKey",
         K::Check,
         true,
         {{"ShortcutKey/disableFullHalfSwitch", true}}},
        {"tempEnglish",
         "cmbTmpEnglish",
         K::ComboText,
         "逗号( , )",
         {{"ShortcutKey/tempEnglish", "44"}}},
        {"shortcutInput",
         "cmbShortcutInput",
         K::ComboText,
         "u",
         {{"ShortcutKey/shortcutInput", "117"}}},
        {"tempPinyin",
         "cmbTmpPinyin",
         K::ComboText,
         "分号( ; )",
         {{"ShortcutKey/tempPinyin", "59"}}},
        {"cnEnSwitch",
         "cmbSwitchCnEn",
         K::ComboIndex,
         int(KEY_RIGHT_CTRL),
         {{"ShortcutKey/cnEnSwitch", "KEY_RIGHT_CTRL"}}},
        {"restore shortcuts",
         "btnRestoreShortcutKey",
         K::Button,
         QVariant(),
         {{"ShortcutKey/backFindCode", "CTRL+KEY_SLASH"}, {"ShortcutKey/tempPinyin", "96"}},
         {{"ShortcutKey/backFindCode", "CTRL+KEY_F5"}, {"ShortcutKey/tempPinyin", "0"}},
         Way::Written},
        {"page mode (not stored)", "btnSettingOption", K::Button, QVariant(), {}, {}, Way::Neither},
        // Custom symbol keys: the two symbols of key "A" on the soft keyboard
        // and of "," on the punctuation keyboard, as the two pieces of the
        // key in the stored list.
        {"CoustomChar",
         "customCharKeyboard",
         K::CustomKey,
         QStringList{"★", "☆"},
         {{"CoustomChar/valueList", QStringList{"★", "☆"}}},
         {},
         Way::Both,
         int(SYM_KEY_A)},
        {"CoustomMark",
         "customMarkKeyboard",
         K::CustomKey,
         QStringList{"¿", "¡"},
         {{"CoustomMark/valueList", QStringList{"¿", "¡"}}},
         {},
         Way::Both,
         int(SYM_KEY_COMMA)},
    };
    // One key of each function, none of them another function's default.
    static const char *const functions[CUSTOM_SHORTCUT_FUNCTION_COUNT] = {
        "backFindCode",     "onlineAddWord",   "onlineDelWord",  "switchVKb",
        "switchCharSet",    "switchInputMode", "switchChttrans", "showHideToolbar",
        "showHideCandiWin", "switchLexicon",   "switchSkin",     "quickDelScreenItem",
        "markAutoPair"};
    for (int f = 0; f < CUSTOM_SHORTCUT_FUNCTION_COUNT; ++f) {
        const QString key = f < 12 ? QStringLiteral("F%1").arg(f + 1) : QStringLiteral("a");
        const QString stored =
            f < 12 ? QStringLiteral("KEY_F%1").arg(f + 1) : QStringLiteral("KEY_A");
        r.append({QString::fromLatin1(functions[f]),
                  "cmbShortcutKey",
                  K::FunctionKey,
                  key,
                  {{"ShortcutKey/" + QString::fromLatin1(functions[f]), "CTRL+" + stored}},
                  {},
                  Way::Both,
                  f});
    }
    return r;
}

} // namespace settingcontrols
