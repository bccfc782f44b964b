#include "xwindow.h"

#include <QByteArray>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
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
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return pid;
}

} // namespace

Shown find(unsigned long pid, const char *title)
{
    Shown out;
    DisplayPtr dpy = open_display();
    if (!dpy)
        return out;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy.get(), DefaultRootWindow(dpy.get()), &root, &parent, &children, &n))
        return out;
    for (unsigned int i = 0; i < n; ++i) {
        char *name = nullptr;
        const bool titled =
            XFetchName(dpy.get(), children[i], &name) && name && qstrcmp(name, title) == 0;
        if (name)
            XFree(name);
        XWindowAttributes attrs;
        if (!titled || window_pid(dpy.get(), children[i]) != pid ||
            !XGetWindowAttributes(dpy.get(), children[i], &attrs))
            continue;
        out.id = children[i];
        out.viewable = attrs.map_state == IsViewable;
        out.depth = attrs.depth;
        if (out.viewable)
            break;
    }
    if (children)
        XFree(children);
    return out;
}

QPoint device_pos(WindowId id)
{
    DisplayPtr dpy = open_display();
    int x = 0, y = 0;
    Window child = 0;
    if (!dpy ||
        !XTranslateCoordinates(dpy.get(), id, DefaultRootWindow(dpy.get()), 0, 0, &x, &y, &child))
        return QPoint();
    return QPoint(x, y);
}

} // namespace xwindow
