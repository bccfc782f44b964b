#include "fcitx/x11focus.h"

#include <X11/Xlib.h>

std::optional<QRect> x11_focused_window_rect()
{
    // A connection of its own: asked once per takeover, and Qt's is not
    // reachable without the X11 extras.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<QRect> rect;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attrs;
    // PointerRoot (1) and None (0) are no window.
    if (focus != None && focus != PointerRoot && focus != root &&
        XGetWindowAttributes(display, focus, &attrs)) {
        int x = 0;
        int y = 0;
        Window child = None;
        if (XTranslateCoordinates(display, focus, root, 0, 0, &x, &y, &child))
            rect = QRect(x, y, attrs.width, attrs.height);
    }
    XCloseDisplay(display);
    return rect;
}
