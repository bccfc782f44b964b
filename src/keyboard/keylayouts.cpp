// The symbol tables, entered the way the keyboard is read: row by row from
// the left, one cell per key, "normal shift" or a lone normal symbol, ""
// when the key has no symbol. The ids below say which key each column is.
#include "keyboard/keylayouts.h"

#include <QStringList>

namespace vklayout {
namespace {

// Symbol key ids of the columns of the four rows.
constexpr int kDigitRow[13] = {36, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 37, 38}; // ` 1-9 0 - =
// Column i of a row in kSymbolLayouts goes to the key with id kUpperRow[i]. For example, the third
// upper cell lands on id 14. Across the four arrays, every id from 0 to 46 appears exactly once,
// so each symbol layout sets every symbol key.
constexpr int kUpperRow[13] = {26, 32, 14, 27, 29, 34, 30,
                               18, 24, 25, 39, 40, 41}; // Q-P, brackets, backslash
constexpr int kMiddleRow[11] = {10, 28, 13, 15, 16, 17, 19, 20, 21, 42, 43}; // A-L ; '
constexpr int kLowerRow[10] = {35, 33, 12, 31, 11, 23, 22, 44, 45, 46};      // Z-M , . /

// The array lengths match the id arrays above (13 + 13 + 11 + 10 = 47 cells), so each call to
// put_row in build_all must pass the same count as the row's length.
struct SymbolLayoutRows
{
    const char *digit[13];
    const char *upper[13];
    const char *middle[11];
    const char *lower[10];
};

// Layouts 1 to 12. Layout 7's key 3 is the ASCII semicolon on purpose.
const SymbolLayoutRows kSymbolLayouts[12] = {
    // 1 希腊字母
    {
        {"", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"α Α", "β Β", "γ Γ", "δ Δ", "ε Ε", "ζ Ζ", "η Η", "θ Θ", "ι Ι", "", "", "", ""},
        {"κ Κ", "λ Λ", "μ Μ", "ν Ν", "ξ Ξ", "ο Ο", "π Π", "ρ Ρ", "", "", ""},
        {"σ Σ", "τ Τ", "υ Υ", "φ Φ", "χ Χ", "ψ Ψ", "ω Ω", "", "", ""},
    },
    // 2 俄文字母
    {
        {"", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"а А", "б Б", "в В", "г Г", "д Д", "е Е", "ё Ё", "ж Ж", "з З", "и И", "й Й", "к К", ""},
        {"л Л", "м М", "н Н", "о О", "п П", "р Р", "с С", "т Т", "у У", "ф Ф", "х Х"},
        {"ц Ц", "ч Ч", "ш Ш", "щ Щ", "ъ Ъ", "ы Ы", "ь Ь", "э Э", "ю Ю", "я Я"},
    },
    // 3 注音符号
    {
        {"ㄅ", "ㄉ", "", "", "ㄓ", "", "", "ㄚ", "ㄞ", "ㄢ", "ㄦ", "", ""},
        {"ㄆ", "ㄊ", "ㄍ", "ㄐ", "ㄔ", "ㄗ", "ㄧ", "ㄛ", "ㄟ", "ㄣ", "", "", ""},
        {"ㄇ", "ㄋ", "ㄎ", "ㄑ", "ㄕ", "ㄘ", "ㄨ", "ㄜ", "ㄠ", "ㄤ", ""},
        {"ㄈ", "", "ㄏ", "ㄒ", "ㄖ", "ㄙ", "ㄩ", "ㄝ", "ㄡ", "ㄥ"},
    },
    // 4 拼音符号
    {
        {"", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"ā", "á", "ǎ", "à", "", "ō", "ó", "ǒ", "ò", "", "ê", "", ""},
        {"ē", "é", "ě", "è", "", "ī", "í", "ǐ", "ì", "", ""},
        {"ū", "ú", "ǔ", "ù", "", "ǖ", "ǘ", "ǚ", "ǜ", "ü"},
    },
    // 5 日文平假名
    {
        {"ぁ あ", "ぃ い", "ぅ う", "ぇ え", "ぉ お", "か が", "き ぎ", "く ぐ", "け げ", "こ ご",
         "", "ん", ""},
        {"さ ざ", "し じ", "す ず", "せ ぜ", "そ ぞ", "た だ", "ち ぢ", "つ づ", "っ", "て で",
         "と ど", "ゐ", ""},
        {"な ぱ", "に ぴ", "ぬ ぷ", "ね ぺ", "の ぽ", "は ば", "ひ び", "ふ ぶ", "へ べ", "ほ ぼ",
         "ゑ"},
        {"ま ら", "み り", "む る", "め れ", "も ろ", "ゃ や", "ゅ ゆ", "ょ よ", "ゎ わ", "を"},
    },
    // 6 日文片假名
    {
        {"ァ ア", "ィ イ", "ゥ ウ", "ヴ", "ェ エ", "ォ オ", "カ ガ", "ヵ", "キ ギ", "ク グ",
         "ケ ゲ", "ヶ", "コ ゴ"},
        {"サ ザ", "シ ジ", "ス ズ", "セ ゼ", "ソ ゾ", "タ ダ", "チ ヂ", "ツ ヅ", "ッ", "テ デ",
         "ト ド", "ヰ", "ン"},
        {"ナ パ", "ニ ピ", "ヌ プ", "ネ ペ", "ノ ポ", "ハ バ", "ヒ ビ", "フ ブ", "ヘ ベ", "ホ ボ",
         "ヱ"},
        {"マ ラ", "ミ リ", "ム ル", "メ レ", "モ ロ", "ャ ヤ", "ュ ユ", "ョ ヨ", "ヮ ワ", "ヲ"},
    },
    // 7 标点符号
    {
        {"。", "，", "、", ";", "：", "？", "！", "…", "—", "·", "ˉ", "ˇ", "¨"},
        {"‘", "’", "“", "”", "々", "～", "‖", "∶", "＂", "＇", "｀", "｜", "〃"},
        {"〔", "〕", "〈", "〉", "《", "》", "「", "」", "『", "』", "．"},
        {"〖", "〗", "【", "】", "（", "）", "［", "］", "｛", "｝"},
    },
    // 8 数字序号
    {
        {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ", "Ⅹ", "Ⅺ", "Ⅻ", ""},
        {"⒈ ⒒", "⒉ ⒓", "⒊ ⒔", "⒋ ⒕", "⒌ ⒖", "⒍ ⒗", "⒎ ⒘", "⒏ ⒙", "⒐ ⒚", "⒑ ⒛", "", "", ""},
        {"㈠ ①", "㈡ ②", "㈢ ③", "㈣ ④", "㈤ ⑤", "㈥ ⑥", "㈦ ⑦", "㈧ ⑧", "㈨ ⑨", "㈩ ⑩", ""},
        {"⑴ ⑾", "⑵ ⑿", "⑶ ⒀", "⑷ ⒁", "⑸ ⒂", "⑹ ⒃", "⑺ ⒄", "⑻ ⒅", "⑼ ⒆", "⑽ ⒇"},
    },
    // 9 数学符号
    {
        {"≈", "≡", "≠", "＝", "≤", "≥", "＜", "＞", "≮", "≯", "", "∷", ""},
        {"±", "＋", "－", "×", "÷", "／", "", "∫", "∮", "∝", "∞", "", ""},
        {"∧", "∨", "∑", "∏", "∪", "∩", "∈", "", "∵", "∴", ""},
        {"⊥", "∥", "∠", "⌒", "⊙", "≌", "∽", "", "√", ""},
    },
    // 10 单位符号
    {
        {"", "°", "′", "″", "＄", "￡", "￥", "‰", "％", "℃", "¤", "￠", ""},
        {"○ 零", "一 壹", "二 贰", "三 叁", "四 肆", "五 伍", "六 陆", "七 柒", "八 捌", "九 玖",
         "十 拾", "", ""},
        {"百 佰", "千 仟", "万", "亿", "兆", "吉", "太", "拍", "艾", "", ""},
        {"分", "厘", "毫", "微", "", "", "", "", "", ""},
    },
    // 11 制表符号
    {
        {"┌ └", "┍ ┕", "┎ ┖", "┏ ┗", "┐ ┘", "┑ ┙", "┒ ┚", "┓ ┛", "", "─ ━", "┄ ┅", "┈ ┉", ""},
        {"├ ┤", "┝ ┥", "┞ ┦", "┟ ┧", "┠ ┨", "┡ ┩", "┢ ┪", "┣ ┫", "", "│ ┃", "┆ ┇", "┊ ┋", ""},
        {"┬ ┴", "┭ ┵", "┮ ┶", "┯ ┷", "┰ ┸", "┱ ┹", "┲ ┺", "┳ ┻", "", "", "╃ ╋"},
        {"┼ ╄", "┽ ╅", "┾ ╆", "┿ ╇", "╀ ╈", "╁ ╉", "╂ ╊", "", "", ""},
    },
    // 12 特殊符号
    {
        {"", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"§", "№", "☆", "★", "○", "●", "◎", "◇", "◆", "□", "", "", ""},
        {"■", "△", "▲", "※", "→", "←", "↑", "↓", "〓", "", ""},
        {"＃", "＆", "＠", "＼", "＾", "＿", "￣", "", "", ""},
    },
};

// Splits each cell on spaces and drops empty parts. QStringList::value gives an empty string past
// the end, so "α Α" sets normal α and shift Α, a lone "ㄅ" sets only the normal symbol, and ""
// clears both.
void put_row(LayoutTable &table, const int *ids, const char *const *cells, int count)
{
    for (int i = 0; i < count; ++i) {
        const QStringList parts =
            QString::fromUtf8(cells[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        table[ids[i]].normal = parts.value(0);
        table[ids[i]].shift = parts.value(1);
    }
}

// Layout 0 is built in code rather than from cells: digits at ids 0 to 9, letters at 10 to 35 and
// punctuation at 36 to 46, in the same id order as the key geometry.
LayoutTable build_pc_layout()
{
    LayoutTable t;
    for (int d = 0; d <= 9; ++d)
        t[d].normal = QString::number(d);
    // Indexed by the digit itself, so id 1 gets "1" and "!", and id 0 gets "0" and ")".
    const char *digitShift = ")!@#$%^&*("; // shift of 0, 1, ..., 9
    for (int d = 0; d <= 9; ++d)
        t[d].shift = QString(QLatin1Char(digitShift[d]));
    for (int l = 0; l < 26; ++l) {
        // Lower case types plainly and upper case with Shift, for example id 35 is z and Z.
        t[10 + l].normal = QString(QLatin1Char(char('a' + l)));
        t[10 + l].shift = QString(QLatin1Char(char('A' + l)));
    }
    // ` - = [ ] \\ ; ' , . /  and their shifted partners
    const char *punct = "`-=[]\\;',./";
    // Same order as punct and as ids 36 to 46, so ';' at index 6 lands on id 42 with shift ':'.
    const char *punctShift = "~_+{}|:\"<>?";
    for (int i = 0; i < 11; ++i) {
        t[36 + i].normal = QString(QLatin1Char(punct[i]));
        t[36 + i].shift = QString(QLatin1Char(punctShift[i]));
    }
    return t;
}

std::array<LayoutTable, kFixedLayoutCount> build_all()
{
    std::array<LayoutTable, kFixedLayoutCount> all;
    all[0] = build_pc_layout();
    // Layout l reads kSymbolLayouts[l - 1], so layout 1 is the table's first entry.
    for (int l = 1; l < kFixedLayoutCount; ++l) {
        const SymbolLayoutRows &rows = kSymbolLayouts[l - 1];
        // Each of the four calls writes its own set of ids, and together they cover all 47 symbol
        // keys.
        put_row(all[l], kDigitRow, rows.digit, 13);
        put_row(all[l], kUpperRow, rows.upper, 13);
        put_row(all[l], kMiddleRow, rows.middle, 11);
        put_row(all[l], kLowerRow, rows.lower, 10);
    }
    return all;
}

} // namespace

const LayoutTable &fixed_layout(int layout)
{
    // Built on the first call only (a function-local static, initialised once even across threads)
    // and kept for the life of the process. Every returned reference therefore stays valid, and
    // KeyPad can keep one in m_curTable.
    static const std::array<LayoutTable, kFixedLayoutCount> s_tables = build_all();
    // An out-of-range layout falls back to the PC table instead of reading past the array, so
    // fixed_layout(13) returns layout 0.
    if (layout < 0 || layout >= kFixedLayoutCount)
        layout = 0;
    return s_tables[layout];
}

} // namespace vklayout
