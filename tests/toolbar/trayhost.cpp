// A minimal system-tray host for tests and the screenshot script: owns the
// freedesktop tray selection of screen 0, docks every icon that asks (XEmbed)
// in a row on a small panel strip, and reports on stdout:
//   ready <tray window>
//   docked <icon window> <root x> <root y> <width> <height>
//   undocked <icon window>
// Usage: tarnel-trayhost [x y width height]   (default: top-right, 200x32)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Opcodes from the freedesktop system-tray and XEmbed specs: a _NET_SYSTEM_TRAY_OPCODE message
// with 0 in data.l[1] asks the tray to dock the window named in data.l[2], and an _XEMBED message
// with 0 in data.l[1] tells a client that it is now embedded.
constexpr long kRequestDock = 0;
constexpr long kXEmbedEmbeddedNotify = 0;

} // namespace

// Claims the tray and announces it, then loops forever on X events. The only exits are the two
// error returns, both taken before "ready" is printed; otherwise the process runs until it is
// killed.
int main(int argc, char **argv)
{
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "trayhost: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);
    int w = 200, h = 32;
    // Default strip: 200x32 flush with the top-right corner, e.g. x = 1080, y = 0 on a 1280-wide
    // screen. Exactly four arguments replace all four values; atoi gives 0 for text that is not a
    // number.
    int x = DisplayWidth(dpy, screen) - w, y = 0;
    if (argc == 5) {
        x = std::atoi(argv[1]);
        y = std::atoi(argv[2]);
        w = std::atoi(argv[3]);
        h = std::atoi(argv[4]);
    }

    // Override-redirect keeps a window manager from moving or reparenting the strip, so the
    // strip's x and y stay valid for the root coordinates printed on docking.
    // SubstructureNotifyMask makes docked icons' destruction arrive here once they are the strip's
    // children.
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = 0x3c3f41;
    attrs.event_mask = SubstructureNotifyMask | StructureNotifyMask;
    const Window tray =
        XCreateWindow(dpy, root, x, y, w, h, 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attrs);
    XStoreName(dpy, tray, "tarnel-trayhost");
    XMapRaised(dpy, tray);

    char selName[64];
    // One selection per screen, e.g. _NET_SYSTEM_TRAY_S0 on screen 0.
    std::snprintf(selName, sizeof selName, "_NET_SYSTEM_TRAY_S%d", screen);
    const Atom selection = XInternAtom(dpy, selName, False);
    const Atom opcode = XInternAtom(dpy, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Atom manager = XInternAtom(dpy, "MANAGER", False);
    const Atom xembed = XInternAtom(dpy, "_XEMBED", False);
    const Atom orientation = XInternAtom(dpy, "_NET_SYSTEM_TRAY_ORIENTATION", False);
    const Atom visualAtom = XInternAtom(dpy, "_NET_SYSTEM_TRAY_VISUAL", False);

    const long horizontal = 0;
    // Format-32 properties are passed to Xlib as arrays of long, which is why the values are held
    // in long variables.
    XChangeProperty(dpy, tray, orientation, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&horizontal), 1);
    const long visualId = long(XVisualIDFromVisual(DefaultVisual(dpy, screen)));
    XChangeProperty(dpy, tray, visualAtom, XA_VISUALID, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&visualId), 1);

    // The owner is read back because XSetSelectionOwner reports nothing; if another tray already
    // holds the selection, this exits with 1.
    XSetSelectionOwner(dpy, selection, tray, CurrentTime);
    if (XGetSelectionOwner(dpy, selection) != tray) {
        std::fprintf(stderr, "trayhost: tray selection is taken\n");
        return 1;
    }
    // MANAGER client message on the root window, as the tray spec requires: clients waiting for a
    // tray learn that the selection in data.l[1] is now owned by the window in data.l[2].
    XClientMessageEvent announce{};
    announce.type = ClientMessage;
    announce.window = root;
    announce.message_type = manager;
    announce.format = 32;
    announce.data.l[0] = CurrentTime;
    announce.data.l[1] = long(selection);
    announce.data.l[2] = long(tray);
    XSendEvent(dpy, root, False, StructureNotifyMask, reinterpret_cast<XEvent *>(&announce));
    // Flushed before "ready" is printed, so a reader that acts on the line already finds the
    // selection owned and announced.
    XSync(dpy, False);
    std::printf("ready 0x%lx\n", tray);
    std::fflush(stdout);

    // Square icons with a 4 px margin above and below: with h = 32 they are 24x24 at iy = 4, and
    // the nth icon (counting from 0) sits at ix = 4 + n*28, i.e. 4, 32, 60 and so on.
    const int iconSize = h - 8;
    std::vector<Window> icons;
    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == ClientMessage && ev.xclient.message_type == opcode &&
            ev.xclient.data.l[1] == kRequestDock) {
            const Window icon = Window(ev.xclient.data.l[2]);
            const int ix = 4 + int(icons.size()) * (iconSize + 4);
            const int iy = (h - iconSize) / 2;
            // Watching the icon itself, as well as through the strip's substructure mask, can
            // deliver one destruction twice; the search below finds the icon only once, so a
            // single "undocked" line is printed.
            XSelectInput(dpy, icon, StructureNotifyMask);
            XReparentWindow(dpy, icon, tray, ix, iy);
            XResizeWindow(dpy, icon, iconSize, iconSize);
            // XEMBED_EMBEDDED_NOTIFY: data.l[3] names the embedder and data.l[4] is protocol
            // version 0.
            XClientMessageEvent notify{};
            notify.type = ClientMessage;
            notify.window = icon;
            notify.message_type = xembed;
            notify.format = 32;
            notify.data.l[0] = CurrentTime;
            notify.data.l[1] = kXEmbedEmbeddedNotify;
            notify.data.l[3] = long(tray);
            notify.data.l[4] = 0;
            XSendEvent(dpy, icon, False, NoEventMask, reinterpret_cast<XEvent *>(&notify));
            XMapRaised(dpy, icon);
            // Synced before printing, so a test that clicks the printed position finds the icon
            // mapped there.
            XSync(dpy, False);
            icons.push_back(icon);
            // Six fields, in root coordinates because the strip sits at (x, y): the first icon on
            // a 1280-wide screen with the defaults prints "docked 0x… 1084 4 24 24".
            std::printf("docked 0x%lx %d %d %d %d\n", icon, x + ix, y + iy, iconSize, iconSize);
            std::fflush(stdout);
        } else if (ev.type == DestroyNotify || ev.type == UnmapNotify) {
            // Unmap events reach this branch as well, but only a DestroyNotify removes an icon
            // from the list and prints "undocked".
            const Window gone =
                ev.type == DestroyNotify ? ev.xdestroywindow.window : ev.xunmap.window;
            for (auto it = icons.begin(); it != icons.end(); ++it) {
                if (*it == gone && ev.type == DestroyNotify) {
                    // erase invalidates the iterator, so the loop must stop right after it.
                    icons.erase(it);
                    std::printf("undocked 0x%lx\n", gone);
                    std::fflush(stdout);
                    break;
                }
            }
        }
    }
}
