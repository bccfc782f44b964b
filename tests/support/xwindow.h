// Top-level windows on the test's X server, as another process (the real
// panel) shows them.
#pragma once

#include <QPoint>

namespace xwindow {

// Xlib's Window, without its macros in every test that includes this.
using WindowId = unsigned long;

struct Shown
{
    WindowId id = 0; // 0: no such window
    bool viewable = false;
    int depth = 0;
};

// The top-level window titled `title` of process `pid` (by its _NET_WM_PID),
// a viewable one if there is one.
Shown find(unsigned long pid, const char *title);

// Where the server shows a window: its top-left, in device pixels.
QPoint device_pos(WindowId id);

} // namespace xwindow
