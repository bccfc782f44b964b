/*
 * Opens a display connection, copies the resource-manager string, closes the connection, and
 * reports whether an Xft.dpi line gives a positive number.
 */
#include "common/xftdpi.h"

#include <QByteArray>
#include <QList>

#include <X11/Xlib.h>

bool display_sets_xft_dpi()
{
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    // The resource database as xrdb leaves it: "name:\tvalue" lines.
    const QList<QByteArray> lines = QByteArray(XResourceManagerString(dpy)).split('\n');
    XCloseDisplay(dpy);
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "Xft.dpi")
            continue;
        bool ok = false;
        const double dpi = line.mid(colon + 1).trimmed().toDouble(&ok);
        // Only the first Xft.dpi line counts: if it does not parse or is not positive, later lines
        // are never read.
        return ok && dpi > 0;
    }
    return false;
}
