#include "fcitx/x11eventmonitor.h"

#include <QDebug>

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int kKeyPress = 2;
constexpr int kKeyRelease = 3;
constexpr int kButtonPress = 4;
constexpr int kButtonRelease = 5;
constexpr int kMotionNotify = 6;
constexpr int kEventSize = 32; // every core X event is 32 bytes

int16_t read_int16(const unsigned char *p)
{
    // The recorded event keeps the wire layout in our own byte order.
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// When the X server goes away (the session ends), Xlib's default answer to
// the lost connection is exit() from whichever thread noticed it. The GUI
// thread leaves the application because of the same loss, and two threads
// in exit() at once crash the process. So this thread's connections only
// note the loss; a dead connection fails every further call, and the
// thread ends. Xlib's process-wide I/O error handler has to return for
// that: it reports the loss as the default one does, and every other
// connection (Qt's, the key injector's) then still exits as before.
int report_io_error(Display *display)
{
    qWarning("X connection to %s broken (explicit kill or server shutdown).",
             DisplayString(display));
    return 0;
}

void note_connection_lost(Display *, void *lost)
{
    static_cast<std::atomic<bool> *>(lost)->store(true);
}

// The record extension's intercept callback; the closure is the monitor.
void x11EventCallback(XPointer closure, XRecordInterceptData *data)
{
    reinterpret_cast<X11EventMonitor *>(closure)->handleMonitorX11Event(data);
}

} // namespace

X11EventMonitor::X11EventMonitor(QObject *parent) : QThread(parent)
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

X11EventMonitor::~X11EventMonitor()
{
    stop();
    wait();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void X11EventMonitor::stop()
{
    m_stopRequested.store(true);
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        // A full counter only means a wake-up is already pending.
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

void X11EventMonitor::handleMonitorX11Event(void *interceptData)
{
    auto *data = static_cast<XRecordInterceptData *>(interceptData);
    if (data->category == XRecordStartOfData) {
        m_recording.store(true);
        qDebug("x11 event monitor is recording");
    } else if (data->category == XRecordFromServer && data->data)
        handle_raw_event(data->data, int(data->data_len) * 4);
    XRecordFreeData(data);
}

void X11EventMonitor::handle_raw_event(const unsigned char *event, int length)
{
    if (length < 2)
        return;
    const int type = event[0] & 0x7f; // the top bit marks SendEvent copies
    if (type < kKeyPress || type > kMotionNotify)
        return;
    const int detail = event[1];
    int x = 0;
    int y = 0;
    if (length >= kEventSize) {
        x = read_int16(event + 20);
        y = read_int16(event + 22);
    }

    switch (type) {
    case kKeyPress:
        emit signal_key_pressed(detail);
        m_lastKey = detail;
        break;
    case kKeyRelease:
        emit signal_key_released(detail);
        // A click is the release of the most recent press. Releasing some
        // older key that was held meanwhile neither clicks nor spoils the
        // click of the key pressed last.
        if (detail == m_lastKey) {
            emit signal_key_clicked(detail);
            m_lastKey = 0;
        }
        break;
    case kButtonPress:
        if (detail == 1)
            m_leftButtonDown = true;
        emit signal_button_pressed(detail, x, y);
        m_lastButton = detail;
        break;
    case kButtonRelease:
        if (detail == 1)
            m_leftButtonDown = false;
        emit signal_button_released(detail, x, y);
        if (detail == m_lastButton) {
            emit signal_button_clicked(detail, x, y);
            m_lastButton = 0;
        }
        break;
    case kMotionNotify:
        // Dragging is motion with the left button held; nothing else.
        if (m_leftButtonDown)
            emit signal_button_drag(x, y);
        break;
    }
}

void X11EventMonitor::run()
{
    std::atomic<bool> connectionLost{false};
    XSetIOErrorHandler(report_io_error);
    Display *ctrl = XOpenDisplay(nullptr);
    if (!ctrl) {
        qWarning("unable to open x11 display!");
        return;
    }
    XSetIOErrorExitHandler(ctrl, note_connection_lost, &connectionLost);
    XRecordRange *range = XRecordAllocRange();
    if (!range) {
        qWarning("unable to allocate XRecordRange!");
        XCloseDisplay(ctrl);
        return;
    }
    std::memset(range, 0, sizeof *range);
    range->device_events.first = kKeyPress;
    range->device_events.last = kMotionNotify;

    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(ctrl, 0, &clients, 1, &range, 1);
    XFree(range);
    if (!context) {
        qWarning("XRecordCreateContext failed!");
        XCloseDisplay(ctrl);
        return;
    }
    XSync(ctrl, True);

    Display *data = XOpenDisplay(nullptr);
    if (!data) {
        qWarning("unable to open second display!");
        XRecordFreeContext(ctrl, context);
        XCloseDisplay(ctrl);
        return;
    }
    XSetIOErrorExitHandler(data, note_connection_lost, &connectionLost);

    // The asynchronous form lets the thread wait on the data connection and
    // on a wake-up descriptor at once, so shutdown never hangs in the
    // blocking enable call.
    if (!XRecordEnableContextAsync(data, context, &x11EventCallback,
                                   reinterpret_cast<XPointer>(this))) {
        qWarning("XRecordEnableContext failed!");
        XRecordFreeContext(ctrl, context);
        XCloseDisplay(data);
        XCloseDisplay(ctrl);
        return;
    }
    XFlush(data);

    pollfd fds[2] = {{ConnectionNumber(data), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    const nfds_t nfds = m_wakeFd >= 0 ? 2 : 1;
    bool lost = false;
    while (!m_stopRequested.load() && !lost) {
        XRecordProcessReplies(data);
        lost = connectionLost.load();
        if (lost)
            break;
        const int r = ::poll(fds, nfds, -1);
        if (r < 0 && errno != EINTR)
            break;
        lost = fds[0].revents & (POLLERR | POLLHUP | POLLNVAL);
    }
    if (lost)
        qWarning("x11 record connection lost!");

    // Disabling goes over the control connection: the data connection is
    // the one carrying the enabled context.
    XRecordDisableContext(ctrl, context);
    XSync(ctrl, False);
    XRecordProcessReplies(data);
    XRecordFreeContext(ctrl, context);
    XSync(ctrl, False);
    XCloseDisplay(data);
    XCloseDisplay(ctrl);
    m_recording.store(false);
}
