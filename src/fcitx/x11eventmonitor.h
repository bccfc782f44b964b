// Watches every key and pointer-button event of the whole X display through
// the X record extension and turns them into Qt signals. The panel's windows
// never take the focus, so this is how pop-ups learn about clicks and keys
// elsewhere and how the virtual keyboard follows physical keys.
#pragma once

#include <QThread>

#include <atomic>

class X11EventMonitor : public QThread
{
    Q_OBJECT

public:
    explicit X11EventMonitor(QObject *parent = nullptr);
    // Stops the recording and waits for the thread, so that destroying a
    // running monitor is safe.
    ~X11EventMonitor() override;

    // Ends the recording from outside: wakes the thread, which disables the
    // record context over its control connection and returns. Safe to call
    // at any time, also before the thread has started or after it ended.
    void stop();

    // True once the X server has confirmed that recording is on; events
    // generated after that moment are seen.
    bool is_recording() const { return m_recording.load(); }

    // Decodes one raw X event (type byte, detail byte, root x/y at bytes 20
    // and 22) and emits the matching signals. Called on the monitor thread.
    void handle_raw_event(const unsigned char *event, int length);

    // Decodes and frees one datum of the record extension (an
    // XRecordInterceptData, kept opaque here so that users of this header
    // do not get the X11 macros).
    void handleMonitorX11Event(void *interceptData);

signals:
    void signal_key_pressed(int code);
    void signal_key_released(int code);
    void signal_key_clicked(int code);
    void signal_button_pressed(int button, int x, int y);
    void signal_button_released(int button, int x, int y);
    void signal_button_drag(int x, int y);
    void signal_button_clicked(int button, int x, int y);

protected:
    void run() override;

private:
    int m_lastKey = 0;
    int m_lastButton = 0;
    bool m_leftButtonDown = false;

    std::atomic<bool> m_recording{false};
    std::atomic<bool> m_stopRequested{false};
    int m_wakeFd = -1; // eventfd that interrupts the wait for record data
};
