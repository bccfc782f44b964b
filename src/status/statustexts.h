// Texts the status toolbar and the context menu show, free of widgets.
#pragma once

#include "common/tarneltypes.h"

#include <QString>

// The input-mode button's text: Caps Lock on reads "大写字母" whatever the
// mode; otherwise the mode's name. Traditional output writes both in
// traditional characters. Empty for a mode the panel does not know, so the
// caller keeps the text it has.
QString input_mode_text(int mode, int capsFlg, CharFontMode font);

// The quick-command list the context menu shows in a message box: one
// command per line, each line ending in a line break.
QString quick_command_text();
