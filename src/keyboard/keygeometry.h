// Where the 56 keys of the on-screen keyboard lie. The widget places its
// buttons from this table and the artwork generator prints the key caps of
// the keyboard picture from it, so the picture and the clickable keys cannot
// drift apart. Plain data only: the generator links no widget code.
#pragma once

namespace vkgeo {

constexpr int kWidth = 388;
constexpr int kHeight = 162;
constexpr int kKeyCount = 56;
constexpr int kSymbolKeyCount = 47; // ids 0 to 46 carry symbols

// Ids of the special keys.
enum SpecialKeyId
{
    kIdBackspace = 47,
    kIdTab = 48,
    kIdCaps = 49,
    kIdEnter = 50,
    kIdShift = 51,
    kIdInsert = 52,
    kIdDel = 53,
    kIdSpace = 54,
    kIdEsc = 55
};

struct KeyGeometry
{
    int id;
    const char *objectName;
    const char *keyName; // reported by the pickers; empty for special keys
    const char *cap;     // label printed on the picture
    int x, y, w, h;
};

// In id order: digits 0-9, letters A-Z, the eleven punctuation keys, then
// the nine special keys.
inline constexpr KeyGeometry kKeys[kKeyCount] = {
    {0, "btnChar0", "0", "0", 265, 6, 24, 29},
    {1, "btnChar1", "1", "1", 34, 6, 24, 29},
    {2, "btnChar2", "2", "2", 60, 6, 24, 29},
    {3, "btnChar3", "3", "3", 86, 6, 24, 29},
    {4, "btnChar4", "4", "4", 111, 6, 24, 29},
    {5, "btnChar5", "5", "5", 137, 6, 24, 29},
    {6, "btnChar6", "6", "6", 163, 6, 24, 29},
    {7, "btnChar7", "7", "7", 189, 6, 24, 29},
    {8, "btnChar8", "8", "8", 214, 6, 24, 29},
    {9, "btnChar9", "9", "9", 239, 6, 24, 29},
    {10, "btnCharA", "A", "A", 51, 68, 24, 29},
    {11, "btnCharB", "B", "B", 174, 99, 24, 29},
    {12, "btnCharC", "C", "C", 121, 99, 24, 29},
    {13, "btnCharD", "D", "D", 102, 68, 24, 29},
    {14, "btnCharE", "E", "E", 97, 37, 24, 29},
    {15, "btnCharF", "F", "F", 128, 68, 24, 29},
    {16, "btnCharG", "G", "G", 153, 68, 24, 29},
    {17, "btnCharH", "H", "H", 179, 68, 24, 29},
    {18, "btnCharI", "I", "I", 226, 37, 24, 29},
    {19, "btnCharJ", "J", "J", 205, 68, 24, 29},
    {20, "btnCharK", "K", "K", 231, 68, 24, 29},
    {21, "btnCharL", "L", "L", 257, 68, 24, 29},
    {22, "btnCharM", "M", "M", 226, 99, 24, 29},
    {23, "btnCharN", "N", "N", 200, 99, 24, 29},
    {24, "btnCharO", "O", "O", 252, 37, 24, 29},
    {25, "btnCharP", "P", "P", 278, 37, 24, 29},
    {26, "btnCharQ", "Q", "Q", 46, 37, 24, 29},
    {27, "btnCharR", "R", "R", 123, 37, 24, 29},
    {28, "btnCharS", "S", "S", 76, 68, 24, 29},
    {29, "btnCharT", "T", "T", 149, 37, 24, 29},
    {30, "btnCharU", "U", "U", 201, 37, 24, 29},
    {31, "btnCharV", "V", "V", 148, 99, 24, 29},
    {32, "btnCharW", "W", "W", 71, 37, 24, 29},
    {33, "btnCharX", "X", "X", 96, 99, 24, 29},
    {34, "btnCharY", "Y", "Y", 175, 37, 24, 29},
    {35, "btnCharZ", "Z", "Z", 70, 99, 24, 29},
    {36, "btnBackQuote", "`", "`", 9, 6, 24, 29},
    {37, "btnSub", "-", "-", 291, 6, 24, 29},
    {38, "btnAdd", "=", "=", 317, 6, 24, 29},
    {39, "btnLeftBracket", "[", "[", 304, 37, 24, 29},
    {40, "btnRightBracket", "]", "]", 330, 37, 24, 29},
    {41, "btnBackSlash", "\\", "\\", 355, 37, 24, 29},
    {42, "btnSemicolon", ";", ";", 283, 68, 24, 29},
    {43, "btnQuote", "'", "'", 309, 68, 24, 29},
    {44, "btnComma", ",", ",", 252, 99, 24, 29},
    {45, "btnPeriod", ".", ".", 277, 99, 24, 29},
    {46, "btnSlash", "/", "/", 303, 99, 24, 29},
    {47, "btnBacksapce", "", "Back", 344, 6, 35, 29},
    {48, "btnTab", "", "Tab", 9, 37, 35, 29},
    {49, "btnCaps", "", "Caps", 9, 68, 40, 29},
    {50, "btnEnter", "", "Enter", 335, 68, 45, 29},
    {51, "btnShift", "", "Shift", 9, 99, 59, 29},
    {52, "btnInsert", "", "Ins", 9, 130, 36, 27},
    {53, "btnDel", "", "Del", 69, 130, 41, 27},
    {54, "btnSpace", "", "", 112, 130, 182, 27},
    {55, "btnEsc", "", "Esc", 338, 130, 41, 27},
};

} // namespace vkgeo
