/*
 * Builds the display strings for the status toolbar, the tray and the context menu from plain mode
 * values, with no state of its own.
 */
#include "status/statustexts.h"

QStringList vk_menu_texts(VkMenu menu)
{
    QStringList texts{
        QStringLiteral("PC键盘"),     QStringLiteral("希腊字母"), QStringLiteral("俄文字母"),
        QStringLiteral("注音符号"),   QStringLiteral("拼音符号"), QStringLiteral("日文平假名"),
        QStringLiteral("日文片假名"), QStringLiteral("标点符号"), QStringLiteral("数字序号"),
        QStringLiteral("数学符号"),   QStringLiteral("单位符号"), QStringLiteral("制表符号"),
        QStringLiteral("特殊符号"),   QStringLiteral("用户符号"),
    };
    if (menu == VkMenu::Tray)
        texts[VK_PINYIN] = QStringLiteral("汉语拼音");
    return texts;
}

int vk_menu_row(int mode)
{
    // Inside the range the row is the mode value itself; a mode equal to kVkMenuRowCount, which is
    // one past VK_USER, gives -1.
    return mode >= VK_PC && mode < kVkMenuRowCount ? mode : -1;
}

QString input_mode_text(int mode, int capsFlg, CharFontMode font)
{
    const bool trad = font == FONT_TRAD;
    // Caps Lock is checked before the mode, so even English mode shows the capital-letter text.
    if (capsFlg)
        return trad ? QStringLiteral("大寫字母") : QStringLiteral("大写字母");
    switch (mode) {
    case IM_WUBI:
        return trad ? QStringLiteral("五筆字型") : QStringLiteral("五笔字型");
    case IM_WBPY:
        return trad ? QStringLiteral("五筆拼音") : QStringLiteral("五笔拼音");
    case IM_PINYIN:
        return trad ? QStringLiteral("拼音輸入") : QStringLiteral("拼音输入");
    case IM_ENGLISH:
        // English has no traditional form, so the font is ignored here.
        return QStringLiteral("英文");
    default:
        return QString();
    }
}

QString quick_command_text()
{
    static const char *const lines[] = {
        "命令     功能说明",
        "",
        "----------------------------",
        "dos.   进入青禾目录",
        "aa.    在线加词",
        "dd.    在线删词",
        "ss.    转换字词常用状态",
        "jj.    切换简入繁出模式",
        "ff.    查询字词编码及拼音",
        "hh.    显/隐状态栏",
        "cc.    显/隐候选窗",
        "kk.    打开软键盘",
        "mm.    切换字符集",
        "oo.    进入图形模式设置",
        "pp.    进入专家模式设置",
        "uu.    编辑用户码表",
        "uw.    编辑五笔码表",
        "up.    编辑拼音码表",
        " vv.    显示青禾版本信息",
        "qq.    编辑快捷码表",
        "tt.    切换重码上屏校对模式",
        "",
        "注：字母后面的.是英文句号",
        "【当临时英文键禁用时上述命令失效】",
    };
    QString text;
    // Every entry gets its own '\n', the last one included, and the empty entries become blank
    // lines.
    for (const char *line : lines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    return text;
}
