// The panel status values: what the panel knows of the engine's state (input
// mode, width, punctuation, output font, character set, Caps Lock) and
// whether an input method other than ours is active in fcitx. Process-wide
// and main thread only, so that every window reads them without a pointer to
// the window that keeps them up to date (the toolbar and the tray, through
// the coordinator).
#pragma once

#include "common/tarneltypes.h"

class PanelStatus
{
public:
    // mode := input mode; the backup follows every mode but English, so that
    // leaving English returns to the last Chinese mode.
    static void set_input_mode(InputMode mode);
    static InputMode get_input_mode() { return s_inputMode; }
    static InputMode get_input_mode_bak() { return s_inputModeBak; }
    static void set_char_width_mode(CharWidthMode mode) { s_charWidthMode = mode; }
    static CharWidthMode get_char_width_mode() { return s_charWidthMode; }
    static void set_mark_mode(MarkMode mode) { s_markMode = mode; }
    static MarkMode get_mark_mode() { return s_markMode; }
    // Written only by the toolbar's output-font switch.
    static void set_char_font_mode(CharFontMode mode) { s_charFontMode = mode; }
    static CharFontMode get_char_font_mode() { return s_charFontMode; }
    static int get_char_set_mode() { return s_charSetMode; }
    // GB2312 (0) <-> GBK (1); the new value is stored in config.ini at once.
    static void switch_char_set_mode();
    // The server's Caps Lock as last reported (1 on, 0 off).
    static void set_caps_flg(int capsFlg) { s_capsFlg = capsFlg; }
    static int get_caps_flg() { return s_capsFlg; }

    // The extern-IM flag, written by the coordinator's panel switch only.
    // True at start, so the panel behaves as if another input method were
    // active until the engine reports itself.
    static bool is_extern_im() { return s_externImFlg; }
    static void set_extern_im(bool flag) { s_externImFlg = flag; }

    // True while fcitx 5 serves the session (written by the coordinator):
    // its Traditional/Simplified switch is fcitx's own, where with fcitx 4
    // the engine converts and the output font is the panel's.
    static bool is_fcitx5() { return s_fcitx5; }
    static void set_fcitx5(bool flag) { s_fcitx5 = flag; }

protected:
    static InputMode s_inputMode;
    static InputMode s_inputModeBak;
    static CharWidthMode s_charWidthMode;
    static MarkMode s_markMode;
    static CharFontMode s_charFontMode;
    static int s_charSetMode;
    static int s_capsFlg;
    static bool s_externImFlg;
    static bool s_fcitx5;
};
