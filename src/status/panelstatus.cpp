/*
 * Sets the starting panel state: Wubi mode and backup, full width, Chinese punctuation, simplified
 * output, character set 0 and Caps Lock off.
 */
#include "status/panelstatus.h"

#include "settings/settings.h"

InputMode PanelStatus::s_inputMode = IM_WUBI;
InputMode PanelStatus::s_inputModeBak = IM_WUBI;
CharWidthMode PanelStatus::s_charWidthMode = WIDTH_FULL;
MarkMode PanelStatus::s_markMode = MARK_CN;
CharFontMode PanelStatus::s_charFontMode = FONT_SIMP;
int PanelStatus::s_charSetMode = 0;
int PanelStatus::s_capsFlg = 0;
bool PanelStatus::s_externImFlg = true;
bool PanelStatus::s_fcitx5 = false;

void PanelStatus::set_input_mode(InputMode mode)
{
    s_inputMode = mode;
    // Example: Wubi followed by English leaves the mode as English and the backup as Wubi.
    if (mode != IM_ENGLISH)
        s_inputModeBak = mode;
}

void PanelStatus::switch_char_set_mode()
{
    s_charSetMode = (s_charSetMode == 0) ? 1 : 0;
    // Written to the file on every toggle, not only at shutdown.
    Settings::save_charSet_flg_to_file(s_charSetMode);
}
