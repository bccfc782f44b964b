// A real fcitx 4 (Debian's) with one X client, for end-to-end tests. Wraps
// tests/support/fcitx-session.sh, which documents the start order and the
// settings fcitx needs to run headless and hand its UI to a kimpanel panel.
// Must run inside isolate.sh (private HOME, Xvfb, session bus).
//
//   FcitxSession fcitx;
//   QVERIFY2(fcitx.start(), qPrintable(fcitx.error()));
//   ... make the panel present ...
//   QVERIFY(fcitx.activate());          // focus the client, switch it to wubi
//   QVERIFY(fcitx.type("ggll"));        // XTest keys into the client
//   QTRY_COMPARE(fcitx.client_text(), QString("一"));
//
// Every step processes Qt events while it waits, so a panel in the test's
// own thread keeps answering fcitx. The destructor stops everything.
#pragma once

#include <QString>
#include <QStringList>

class FcitxSession
{
public:
    explicit FcitxSession(const QString &dir = QString());
    ~FcitxSession();
    FcitxSession(const FcitxSession &) = delete;
    FcitxSession &operator=(const FcitxSession &) = delete;

    // True when fcitx, fcitx-remote, xterm and xdotool are installed.
    static bool available();

    // fcitx up on the bus, client window mapped; at clientGeometry (an X
    // geometry such as "80x10+1500+200") when one is given.
    bool start(const QString &clientGeometry = QString());
    bool activate(); // client focused, wubi active in it
    void stop();

    // Keys typed into the focused client through XTest.
    bool type(const QString &text);   // xdotool type
    bool key(const QString &keysyms); // xdotool key, e.g. "space", "Escape"
    // Everything the client has received so far (UTF-8).
    QString client_text() const;
    QString fcitx_log() const;
    QString error() const { return m_error; }
    QString dir() const { return m_dir; }

private:
    bool run(const QString &program, const QStringList &args, int timeoutMs);

    QString m_dir;
    QString m_error;
    bool m_started = false;
};
