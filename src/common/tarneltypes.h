// Enumerations shared by several windows. They live in one light header so
// that a window can name another's values without pulling in its class.
// Values are stored as decimal integers in config.ini and must not change.
#pragma once

#include <QMetaType>

enum InputMode
{
    IM_WUBI = 0,
    IM_WBPY = 1,
    IM_PINYIN = 2,
    IM_ENGLISH = 3
};

enum CharFontMode
{
    FONT_SIMP = 0,
    FONT_TRAD = 1
};

enum CharWidthMode
{
    WIDTH_FULL = 0,
    WIDTH_HALF = 1
};

enum MarkMode
{
    MARK_CN = 0,
    MARK_EN = 1
};

enum VirtualKeyboardMode
{
    VK_PC = 0,
    VK_GREEK = 1,
    VK_RUSSIAN = 2,
    VK_ZHUYIN = 3,
    VK_PINYIN = 4,
    VK_HIRAGANA = 5,
    VK_KATAKANA = 6,
    VK_PUNCTUATION = 7,
    VK_NUMBER = 8,
    VK_MATH = 9,
    VK_UNIT = 10,
    VK_TABLE = 11,
    VK_SPECIAL = 12,
    VK_USER = 13,
    VK_CUSTOM_CHAR = 14,
    VK_CUSTOM_MARK = 15
};

// Layout of the candidate window: one row of candidates or one column, or
// whichever the input method framework asks for with its lookup table (one
// row when it asks for nothing, as fcitx 4 never does).
enum CandiWinDispMode
{
    CANDIWIN_HORIZONTAL = 0,
    CANDIWIN_VERTICAL = 1,
    CANDIWIN_FOLLOW_FRAMEWORK = 2
};

enum TextEditMode
{
    EDIT_USER_WORD = 0,
    EDIT_QUICK_TABLE = 1,
    EDIT_SETTING = 2,
    EDIT_WUBI_TABLE = 3,
    EDIT_PINYIN_TABLE = 4
};

Q_DECLARE_METATYPE(InputMode)
Q_DECLARE_METATYPE(CharFontMode)
Q_DECLARE_METATYPE(CharWidthMode)
Q_DECLARE_METATYPE(MarkMode)
Q_DECLARE_METATYPE(VirtualKeyboardMode)
Q_DECLARE_METATYPE(TextEditMode)
Q_DECLARE_METATYPE(CandiWinDispMode)
