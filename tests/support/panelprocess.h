// The build's real tarnel-panel, started as the session starts it, for tests
// that look at the panel from outside (its windows on the X server, its
// answers on the bus). The panel detaches itself; the test process adopts
// the daemon (it becomes a child subreaper) so that it can wait for its end.
// The panel takes the machine-wide lock file: register such tests with
// RESOURCE_LOCK tarnel_instance_lock.
//
//   PanelProcess panel({"QT_SCALE_FACTOR=2"});
//   QVERIFY2(panel.start(), qPrintable(panel.error()));
//   ... xwindow::find(panel.pid(), "InputWin") ...
//
// The destructor asks the panel to exit and waits for it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class PanelProcess
{
public:
    // env: "NAME=value" sets, a bare "NAME" removes, in the panel's
    // environment only.
    explicit PanelProcess(const QList<QByteArray> &env = {});
    ~PanelProcess();
    PanelProcess(const PanelProcess &) = delete;
    PanelProcess &operator=(const PanelProcess &) = delete;

    // The shipped user data (skins with their 2x pictures, lexicon, ...)
    // in the test's HOME, as a user's first session has it.
    static bool install_user_data();

    // Up when its host service is on the bus.
    bool start();
    // Asks it to exit over the bus, then ends it by force when it does not.
    void stop();

    long pid() const { return m_pid; }
    QString error() const { return m_error; }

private:
    QList<QByteArray> m_env;
    long m_pid = 0;
    QString m_error;
};
