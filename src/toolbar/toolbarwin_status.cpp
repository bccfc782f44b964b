// The panel status values held by ToolbarWin (the window itself lives in
// toolbarwin.cpp).
#include "toolbar/toolbarwin.h"

#include "settings/settings.h"

InputMode ToolbarWin::s_inputMode = IM_WUBI;
InputMode ToolbarWin::s_inputModeBak = IM_WUBI;
CharWidthMode ToolbarWin::s_charWidthMode = WIDTH_FULL;
MarkMode ToolbarWin::s_markMode = MARK_CN;
CharFontMode ToolbarWin::s_charFontMode = FONT_SIMP;
int ToolbarWin::s_charSetMode = 0;
int ToolbarWin::s_capsFlg = 0;

void ToolbarWin::set_input_mode(InputMode mode)
{
    s_inputMode = mode;
    // IM_ENGLISH never overwrites the backup, so the backup keeps the last non-English mode. For
    // example, IM_WUBI followed by IM_ENGLISH leaves s_inputModeBak at IM_WUBI.
    if (mode != IM_ENGLISH)
        s_inputModeBak = mode;
}

void ToolbarWin::switch_char_set_mode()
{
    // Toggles between 0 and 1 and saves the new value straight away. Any nonzero value becomes 0.
    s_charSetMode = (s_charSetMode == 0) ? 1 : 0;
    Settings::save_charSet_flg_to_file(s_charSetMode);
}
