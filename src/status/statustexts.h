// Texts the status toolbar and the context menu show, free of widgets.
#pragma once

#include "common/tarneltypes.h"

#include <QString>
#include <QStringList>

// The input-mode button's text: Caps Lock on reads "大写字母" whatever the
// mode; otherwise the mode's name. Traditional output writes both in
// traditional characters. Empty for a mode the panel does not know, so the
// caller keeps the text it has.
QString input_mode_text(int mode, int capsFlg, CharFontMode font);

// The keyboard-layout menus of the toolbar and the tray list the layouts
// from "PC键盘" to "用户符号" in the order of VirtualKeyboardMode, one row
// each.
constexpr int kVkMenuRowCount = VK_USER + 1;

// The rows' texts, in row order. The two menus differ in one name only:
// the pinyin layout is "拼音符号" on the toolbar and "汉语拼音" in the tray.
enum class VkMenu
{
    Toolbar,
    Tray
};
QStringList vk_menu_texts(VkMenu menu);

// The row of those menus that carries the mark while the keyboard shows
// mode; -1 for a mode that is no row (the settings window's key pickers, or
// anything out of range), so that no row is marked.
int vk_menu_row(int mode);

// The quick-command list the context menu shows in a message box: one
// command per line, each line ending in a line break.
QString quick_command_text();
