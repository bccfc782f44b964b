// Top-level windows on the test's X server, as another process (the real
// panel) shows them.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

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

// The viewable top-level windows of process `pid`, in stacking order
// (bottom first): a pop-up menu opened by a click is the newest of them.
QVector<WindowId> viewable(unsigned long pid);

// Where the server shows a window: its top-left, in device pixels.
QPoint device_pos(WindowId id);

// The same with the window's size: its whole rectangle on the server.
QRect device_rect(WindowId id);

// What a window shows, pixel for pixel as the server holds it (device
// pixels): with its alpha for a translucent (32-bit) window, opaque
// otherwise. Null when the window cannot be read.
QImage grab(WindowId id);

} // namespace xwindow
