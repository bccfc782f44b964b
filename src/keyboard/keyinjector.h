// Typing into whichever X client has the focus, without ever holding the
// focus: synthesised key events through the XTest extension on a display
// connection of the keyboard module's own (not Qt's), with libfakekey
// choosing the key code and re-mapping a spare one when the keymap lacks
// the character.
#pragma once

#include <QString>

enum KeyEventType
{
    KEY_EVENT_CLICK = 0, // press followed at once by the release
    KEY_EVENT_PRESS = 1,
    KEY_EVENT_RELEASE = 2
};

// Opens the display and creates the injector, once per process. Logs why
// when either is missing; typing then does nothing.
void init_x11_key_injector();
bool x11_key_injector_ready();

// Types the first character of `text`. Returns nothing: a character that
// cannot be typed is dropped silently.
void report_key_event_to_x11(const QString &text, KeyEventType type);

// The server's Caps Lock indicator (1 on, 0 off); 0 without a display.
int x11_caps_lock_indicator();
