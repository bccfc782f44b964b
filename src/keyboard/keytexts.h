// What a screen reader says for a key of the on-screen keyboard.
#pragma once

#include "a11y/accessibletexts.h"

#include <QString>

// One key (id as in keyboard/keygeometry.h): a special key by its function
// in Chinese ("退格", "空格", ...); a symbol key by the symbol it types in
// the current layout, described by its cap and its shifted symbol, or by its
// cap when the layout gives it no symbol.
AccessibleText keyboard_key_text(int id, const QString &cap, const QString &normal,
                                 const QString &shift);
