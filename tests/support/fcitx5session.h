// A real fcitx 5 (Debian's 5.0.21, unpacked into the build tree's
// fcitx5-root by scripts/lib/fcitx5-root.sh, never installed) with the Wubi
// table and one xterm client, for end-to-end tests. Wraps
// tests/support/fcitx5-session.sh. Must run inside isolate.sh (private
// HOME, X server, session bus).
//
//   Fcitx5Session fcitx;
//   QVERIFY2(fcitx.start(), qPrintable(fcitx.error()));
//   QVERIFY(fcitx.activate());          // focus the client, switch it to Wubi
//   QVERIFY(fcitx.type("ggll"));        // XTest keys into the client
//   QTRY_COMPARE(fcitx.client_text(), QString("一"));
//
// Every step processes Qt events while it waits. The destructor stops
// everything.
#pragma once

#include <QString>
#include <QStringList>

class Fcitx5Session
{
public:
    explicit Fcitx5Session(const QString &dir = QString());
    ~Fcitx5Session();
    Fcitx5Session(const Fcitx5Session &) = delete;
    Fcitx5Session &operator=(const Fcitx5Session &) = delete;

    // Where the build keeps the unpacked packages.
    static QString root();

    // Unpacks fcitx 5 when needed, starts it on the test's bus and the
    // client (at clientGeometry, an X geometry, when one is given).
    bool start(const QString &clientGeometry = QString());
    bool focus();    // client focused
    bool activate(); // client focused, Wubi active in it
    void stop();

    bool type(const QString &text);   // xdotool type
    bool key(const QString &keysyms); // xdotool key
    QString client_text() const;
    QString log() const;
    // fcitx 5's process, as started (a restart would be another one).
    long pid() const;
    // True while that process still runs.
    bool running() const;
    // What fcitx 5's controller answers, empty on an error: the UI it draws
    // with ("kimpanel", "classicui"), the current input method ("wbx").
    QString current_ui();
    QString current_input_method();
    // The controller's GetConfig of "fcitx://config/<what>" as gdbus prints
    // it ("global", "addon/punctuation"), empty on an error.
    QString config(const QString &what);
    QString error() const { return m_error; }
    QString dir() const { return m_dir; }

private:
    bool run(const QString &program, const QStringList &args, int timeoutMs,
             QString *output = nullptr);
    QString controller(const QString &method);
    QString controller_output(const QStringList &methodAndArgs);

    QString m_dir;
    QString m_error;
    bool m_started = false;
};
