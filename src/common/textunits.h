// Characters as a user counts them against QString's UTF-16 units: a
// character outside the Basic Multilingual Plane is two units, and no text
// the panel shows or stores may be cut between them.
#pragma once

#include <QString>

// fcitx counts the caret in characters (code points); QString indexes UTF-16
// units. Converts, clamping to the text: a negative position becomes 0, one
// past the end becomes the length.
int codepoint_pos_to_utf16(const QString &text, int codepointPos);

// Cuts a text to at most maxUnits UTF-16 units without splitting a surrogate
// pair; used to keep absurd input from producing an absurd window.
QString cut_text(const QString &text, int maxUnits);
