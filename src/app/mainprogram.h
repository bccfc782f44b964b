// The panel coordinator: creates every window and worker once, wires them by
// one connection table, exports the host service on the session bus and
// turns the kimpanel presence on and off when the engine says which input
// method is active. Its public slots are the host service's methods.
#pragma once

#include <QObject>
#include <QString>

class MainProgram : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tarnel.host")

public:
    explicit MainProgram(QObject *parent = nullptr);
    ~MainProgram() override;

    // Registers the host service; false when the bus name was refused.
    bool create_host_dbus_service();

public slots:
    // Host service methods, in their published order.
    QString slot_dbus_test(const QString &text);
    void slot_dbus_switch_tarnel(int flag);
    void slot_dbus_panel_exit();

protected slots:
    void slot_create_tarnel_panel();
    void slot_delete_tarnel_panel();

private:
    void connect_signals();
    void remove_host_dbus_service();
};
