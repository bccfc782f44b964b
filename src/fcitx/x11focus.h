// Where the window with the X input focus is, for placing the candidate
// window before fcitx has said where the caret is. X11 stays in this
// adapter; the rest of the panel sees a QRect.
#pragma once

#include <QRect>
#include <optional>

// The focused window's rectangle in root coordinates (device pixels, as
// fcitx gives the caret); nothing when there is no X display, no focus, or
// the focus is the root window.
std::optional<QRect> x11_focused_window_rect();
