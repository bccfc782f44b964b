// Value types of the settings store: the shortcut vocabularies, the symbol
// keys and the records of the config.ini groups. Kept apart from the store's
// class so that a window can name a key or a record without the QObject.
// Every enum value is stored in config.ini (as an integer or through a name
// table) and read by the engine too, so the numbers must never change.
#pragma once

#include "common/tarneltypes.h"

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QString>

// Automatic word groups of the engine. The value is the index of the item in
// the settings window's combo box ("禁止自动造词", "关闭青禾时消失",
// "随时保存在词库") both when the page is filled and when a choice is stored,
// and the engine reads it the same way: 0 means no automatic word groups,
// 1 keeps them until the input method closes (the restore value), 2 saves
// them into the lexicon at once.
enum AutoWordGroupOpt
{
    AWG_FORBID = 0,
    AWG_VANISH_ON_CLOSE = 1,
    AWG_SAVE_AT_ONCE = 2
};

// A convenience key pressed alone (temporary English, quick input, temporary
// pinyin). Stored as the key's character code in decimal.
enum SingleShortcutKey
{
    SKEY_NONE = 0,
    SKEY_SEMICOLON = 1,
    SKEY_QUOTE = 2,
    SKEY_COMMA = 3,
    SKEY_PERIOD = 4,
    SKEY_BACK_QUOTE = 5,
    SKEY_LEFT_BRACKET = 6,
    SKEY_RIGHT_BRACKET = 7,
    SKEY_BACK_SLASH = 8,
    SKEY_SLASH = 9,
    SKEY_U = 10,
    SKEY_I = 11,
    SKEY_V = 12,
    SKEY_Z = 13,
    SINGLE_SHORTCUT_KEY_COUNT = 14
};

// The key pressed together with Ctrl for one of the thirteen functions.
// Stored as "CTRL+" and the KEY_ name.
enum CombineShortcutKey
{
    KEY_NONE = 0,
    KEY_INSERT = 1,
    KEY_DEL = 2,
    KEY_ESC = 3,
    KEY_BACKSPACE = 4,
    KEY_HOME = 5,
    KEY_END = 6,
    KEY_LEFT = 7,
    KEY_RIGHT = 8,
    KEY_UP = 9,
    KEY_DOWN = 10,
    KEY_QUOTE = 11,
    KEY_SEMICOLON = 12,
    KEY_BACK_SLASH = 13,
    KEY_LEFT_BRACKETS = 14,
    KEY_RIGHT_BRACKETS = 15,
    KEY_COMMA = 16,
    KEY_PERIOD = 17,
    KEY_SLASH = 18,
    KEY_BACK_QUOTE = 19,
    KEY_EQUAL = 20,
    KEY_DASH = 21,
    KEY_F1 = 22,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_F11,
    KEY_F12 = 33,
    KEY_A = 34,
    KEY_B,
    KEY_C,
    KEY_D,
    KEY_E,
    KEY_F,
    KEY_G,
    KEY_H,
    KEY_I,
    KEY_J,
    KEY_K,
    KEY_L,
    KEY_M,
    KEY_N,
    KEY_O,
    KEY_P,
    KEY_Q,
    KEY_R,
    KEY_S,
    KEY_T,
    KEY_U,
    KEY_V,
    KEY_W,
    KEY_X,
    KEY_Y,
    KEY_Z = 59,
    COMBINE_SHORTCUT_KEY_COUNT = 60
};

// The Chinese/English switch key; it is also fcitx's trigger key. Its value 0
// is spelled KEY_SWITCH_NONE here because KEY_NONE is taken by the Ctrl keys;
// both are stored as "KEY_NONE".
enum CnEnSwitchShortcutKey
{
    KEY_SWITCH_NONE = 0,
    KEY_LEFT_SHIFT = 1,
    KEY_RIGHT_SHIFT = 2,
    KEY_SHIFT = 3,
    KEY_LEFT_CTRL = 4,
    KEY_RIGHT_CTRL = 5,
    KEY_CTRL = 6,
    CN_EN_SWITCH_KEY_COUNT = 7
};

// Keys that pick the second and third candidate.
enum RcodeSelectShortcutKey
{
    RCODE_NONE = 0,
    RCODE_SEMICOLON_QUOTE = 1,
    RCODE_COMMA_PERIOD = 2,
    RCODE_LCTRL_RCTRL = 3,
    RCODE_LSHIFT_RSHIFT = 4,
    RCODE_SELECT_KEY_COUNT = 5
};

// Keys that page the candidate list.
enum CandiPageShortcutKey
{
    PAGE_DASH_EQUAL = 0,
    PAGE_COMMA_PERIOD = 1,
    PAGE_UP_DOWN = 2,
    PAGE_PAGEUP_PAGEDOWN = 3,
    CANDI_PAGE_KEY_COUNT = 4
};

// The thirteen functions that take a Ctrl shortcut, in the order of their
// fields in SettingShortcutKey and of the settings window's function list.
enum CustomShortcutFunction
{
    CSF_BACK_FIND_CODE = 0,
    CSF_ONLINE_ADD_WORD = 1,
    CSF_ONLINE_DEL_WORD = 2,
    CSF_SWITCH_VKB = 3,
    CSF_SWITCH_CHAR_SET = 4,
    CSF_SWITCH_INPUT_MODE = 5,
    CSF_SWITCH_CHTTRANS = 6,
    CSF_SHOW_HIDE_TOOLBAR = 7,
    CSF_SHOW_HIDE_CANDI_WIN = 8,
    CSF_SWITCH_LEXICON = 9,
    CSF_SWITCH_SKIN = 10,
    CSF_QUICK_DEL_SCREEN_ITEM = 11,
    CSF_MARK_AUTO_PAIR = 12,
    CUSTOM_SHORTCUT_FUNCTION_COUNT = 13
};

// The 47 symbol keys: digits, letters, then the eleven punctuation keys.
// The virtual keyboard uses the same numbers as its button ids.
enum SymbolKeyIdx
{
    SYM_KEY_0 = 0,
    SYM_KEY_1,
    SYM_KEY_2,
    SYM_KEY_3,
    SYM_KEY_4,
    SYM_KEY_5,
    SYM_KEY_6,
    SYM_KEY_7,
    SYM_KEY_8,
    SYM_KEY_9,
    SYM_KEY_A = 10,
    SYM_KEY_B,
    SYM_KEY_C,
    SYM_KEY_D,
    SYM_KEY_E,
    SYM_KEY_F,
    SYM_KEY_G,
    SYM_KEY_H,
    SYM_KEY_I,
    SYM_KEY_J,
    SYM_KEY_K,
    SYM_KEY_L,
    SYM_KEY_M,
    SYM_KEY_N,
    SYM_KEY_O,
    SYM_KEY_P,
    SYM_KEY_Q,
    SYM_KEY_R,
    SYM_KEY_S,
    SYM_KEY_T,
    SYM_KEY_U,
    SYM_KEY_V,
    SYM_KEY_W,
    SYM_KEY_X,
    SYM_KEY_Y,
    SYM_KEY_Z = 35,
    SYM_KEY_BACK_QUOTE = 36,
    SYM_KEY_DASH = 37,
    SYM_KEY_EQUAL = 38,
    SYM_KEY_LEFT_BRACKET = 39,
    SYM_KEY_RIGHT_BRACKET = 40,
    SYM_KEY_BACK_SLASH = 41,
    SYM_KEY_SEMICOLON = 42,
    SYM_KEY_QUOTE = 43,
    SYM_KEY_COMMA = 44,
    SYM_KEY_PERIOD = 45,
    SYM_KEY_SLASH = 46,
    SYMBOL_KEY_COUNT = 47
};

// The four symbols of one symbol key: soft keyboard, soft keyboard with
// Shift, punctuation, punctuation with Shift.
struct SettingCustomKey
{
    QString charNormal;
    QString charShift;
    QString markNormal;
    QString markShift;

    bool operator==(const SettingCustomKey &o) const
    {
        return charNormal == o.charNormal && charShift == o.charShift &&
               markNormal == o.markNormal && markShift == o.markShift;
    }
    bool operator!=(const SettingCustomKey &o) const { return !(*this == o); }
};
// What travels in signals between the keyboards, the settings window and the
// custom-key dialog: the same four strings.
using CustomKeyValue = SettingCustomKey;

// The group records of config.ini (Common, Advanced, Others, Ui,
// CandidateWinUi, CandidateWinOptions, ShortcutKey): one field per row of
// settings.def, every field zero, false or empty until the first load.
// clang-format off
#define SETTINGS_GROUP(Struct, record, name) struct Struct {
#define SETTINGS_GROUP_END() };
// clang-format on
#define SETTING(record, Type, field, getter, setter, Form, restore, absent, lo, hi, mark)          \
    Type field{};
#define SETTING_FIELD(record, Type, field, Form, restore, absent, lo, hi, mark) Type field{};
#include "settings/settings.def"

Q_DECLARE_METATYPE(SettingCustomKey)
Q_DECLARE_METATYPE(AutoWordGroupOpt)
Q_DECLARE_METATYPE(SymbolKeyIdx)
