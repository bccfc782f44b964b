// The floating status toolbar. Its class also holds the panel status values:
// what the panel knows of the engine's state (input mode, width, punctuation,
// output font, character set, Caps Lock). They are static so that every
// window can read them without a pointer to the toolbar.
#pragma once

#include "common/tarneltypes.h"

#include <QWidget>

class ToolbarWin : public QWidget
{
    Q_OBJECT

public:
    // ---- Panel status values (process-wide, main thread only) ----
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
    static CharFontMode get_char_font_mode() { return s_charFontMode; }
    static int get_char_set_mode() { return s_charSetMode; }
    // GB2312 (0) <-> GBK (1); the new value is stored in config.ini at once.
    static void switch_char_set_mode();
    static int get_caps_flg() { return s_capsFlg; }

protected:
    static InputMode s_inputMode;
    static InputMode s_inputModeBak;
    static CharWidthMode s_charWidthMode;
    static MarkMode s_markMode;
    static CharFontMode s_charFontMode;
    static int s_charSetMode;
    static int s_capsFlg;
    // ---- end of panel status values ----
};
