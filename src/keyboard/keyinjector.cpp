#include "keyboard/keyinjector.h"

#include "keyboard/keysyms.h"

#include <QByteArray>
#include <QDebug>

#include <cstring>

// X headers last: they define macros (None, Bool, KeyPress...) that clash
// with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <fakekey/fakekey.h>

namespace {

// Kept for the life of the process; neither is closed or re-created, so a
// re-mapped key stays valid while the characters typed with it are alive.
Display *g_x11Dpy = nullptr;
FakeKey *g_fk = nullptr;
bool g_initDone = false;

} // namespace

void init_x11_key_injector()
{
    if (g_initDone)
        return;
    g_initDone = true;
    if (!g_x11Dpy) {
        g_x11Dpy = XOpenDisplay(nullptr);
        if (!g_x11Dpy) {
            qWarning("failed to open x11 display!");
            return;
        }
    }
    if (!g_fk) {
        // Fails when the server lacks the XTest extension.
        g_fk = fakekey_init(g_x11Dpy);
        if (!g_fk)
            qWarning("failed to init fakekey!");
    }
}

bool x11_key_injector_ready()
{
    return g_fk != nullptr;
}

void report_key_event_to_x11(const QString &text, KeyEventType type)
{
    if (!g_fk)
        return;

    unsigned char buf[keyinject::kMaxTextBytes + 1];
    std::memset(buf, 0, sizeof buf);
    const QByteArray utf8 = text.toUtf8();
    const int len = qMin(utf8.size(), keyinject::kMaxTextBytes);
    std::memcpy(buf, utf8.constData(), size_t(len));

    if (type == KEY_EVENT_RELEASE) {
        fakekey_release(g_fk);
        return;
    }

    uint32_t codePoint = 0;
    if (keyinject::decode_first_utf8(buf, len, &codePoint) == 0)
        return;
    const KeySym keysym = keyinject::keysym_for_code_point(codePoint);
    if (!fakekey_press_keysym(g_fk, keysym, 0))
        return;
    if (type == KEY_EVENT_CLICK)
        fakekey_release(g_fk);
}

int x11_caps_lock_indicator()
{
    if (!g_x11Dpy)
        return 0;
    unsigned int state = 0;
    if (XkbGetIndicatorState(g_x11Dpy, XkbUseCoreKbd, &state) != Success)
        return 0;
    return (state & 1U) ? 1 : 0;
}
