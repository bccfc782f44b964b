/*
 * Queries the X server directly, opening a fresh display connection on each call. It finds a
 * process's top-level windows by their _NET_WM_PID property and title, and reads a window's
 * position, size and pixels. find and viewable walk the root window's children from bottom to top.
 * device_pos translates a window's origin into root coordinates, device_rect adds the window's
 * size, and grab copies its pixels into a QImage when the visual has 8 bits per channel.
 */
#include "xwindow.h"

#include <QByteArray>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>

namespace xwindow {

namespace {

using DisplayPtr = std::unique_ptr<Display, int (*)(Display *)>;

DisplayPtr open_display()
{
    return DisplayPtr(XOpenDisplay(nullptr), XCloseDisplay);
}

unsigned long window_pid(Display *dpy, Window w)
{
    // With only_if_exists True, an atom that no client has interned comes back as None, so no
    // window can carry it and 0 is returned.
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    unsigned long pid = 0;
    // One 32-bit CARDINAL item; Xlib hands format-32 data over as longs, hence the unsigned long
    // read.
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    // 0 when the property is absent, of another type, or not a single 32-bit value.
    return pid;
}

// The top-level windows of the root window, bottom first.
QVector<Window> top_levels(Display *dpy)
{
    QVector<Window> out;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int n = 0;
    // The children come in stacking order, bottom first; a failed query gives an empty list.
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
        return out;
    for (unsigned int i = 0; i < n; ++i)
        out << children[i];
    if (children)
        XFree(children);
    return out;
}

bool is_viewable(Display *dpy, Window w)
{
    XWindowAttributes attrs;
    return XGetWindowAttributes(dpy, w, &attrs) && attrs.map_state == IsViewable;
}

} // namespace

Shown find(unsigned long pid, const char *title)
{
    Shown out;
    DisplayPtr dpy = open_display();
    if (!dpy)
        return out;
    for (Window w : top_levels(dpy.get())) {
        char *name = nullptr;
        const bool titled = XFetchName(dpy.get(), w, &name) && name && qstrcmp(name, title) == 0;
        if (name)
            XFree(name);
        XWindowAttributes attrs;
        if (!titled || window_pid(dpy.get(), w) != pid ||
            !XGetWindowAttributes(dpy.get(), w, &attrs))
            continue;
        out.id = w;
        out.viewable = attrs.map_state == IsViewable;
        out.depth = attrs.depth;
        // A matching unmapped window is kept as a fallback, and later matches overwrite it, but
        // the first viewable match ends the search.
        if (out.viewable)
            break;
    }
    return out;
}

QVector<WindowId> viewable(unsigned long pid)
{
    QVector<WindowId> out;
    DisplayPtr dpy = open_display();
    if (!dpy)
        return out;
    for (Window w : top_levels(dpy.get()))
        if (window_pid(dpy.get(), w) == pid && is_viewable(dpy.get(), w))
            out << w;
    return out;
}

QPoint device_pos(WindowId id)
{
    DisplayPtr dpy = open_display();
    int x = 0, y = 0;
    Window child = 0;
    // Failure gives QPoint(), which cannot be told apart from the origin.
    if (!dpy ||
        !XTranslateCoordinates(dpy.get(), id, DefaultRootWindow(dpy.get()), 0, 0, &x, &y, &child))
        return QPoint();
    return QPoint(x, y);
}

QRect device_rect(WindowId id)
{
    DisplayPtr dpy = open_display();
    XWindowAttributes attrs;
    if (!dpy || !XGetWindowAttributes(dpy.get(), id, &attrs))
        return QRect();
    return QRect(device_pos(id), QSize(attrs.width, attrs.height));
}

QImage grab(WindowId id)
{
    DisplayPtr dpy = open_display();
    XWindowAttributes attrs;
    if (!dpy || !XGetWindowAttributes(dpy.get(), id, &attrs) || attrs.map_state != IsViewable)
        return QImage();
    XImage *raw = XGetImage(dpy.get(), id, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!raw)
        return QImage();
    // The test servers' true-colour visuals: 8 bits each of red, green and
    // blue at 0xff0000, 0xff00 and 0xff, alpha (32-bit windows) above them.
    QImage out;
    // Any other pixel layout leaves the result null, the same as for an unviewable window.
    if (raw->bits_per_pixel == 32 && raw->red_mask == 0xff0000 && raw->green_mask == 0xff00 &&
        raw->blue_mask == 0xff) {
        out =
            QImage(attrs.width, attrs.height,
                   attrs.depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // Copied pixel by pixel; for depth 32 the top byte is taken as alpha that is already
        // premultiplied.
        for (int y = 0; y < attrs.height; ++y)
            for (int x = 0; x < attrs.width; ++x)
                out.setPixel(x, y, uint(XGetPixel(raw, x, y)));
    }
    XDestroyImage(raw);
    return out;
}

} // namespace xwindow
