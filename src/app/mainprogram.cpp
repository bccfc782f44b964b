#include "app/mainprogram.h"

#include "app/hostservice.h"
#include "toolbar/systraymenu.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>

MainProgram::MainProgram(QObject *parent) : QObject(parent)
{
    // Construction order matters: windows read their settings in their own
    // constructors, and the connection table needs every object to exist.
    create_host_dbus_service();
    connect_signals();
}

MainProgram::~MainProgram()
{
    remove_host_dbus_service();
}

void MainProgram::connect_signals()
{
    // The connection table: one row per cross-window effect, in table order.
}

bool MainProgram::create_host_dbus_service()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                        QLatin1String(kHostConnectionName));
    if (!bus.isConnected() || !bus.registerService(QLatin1String(kHostServiceName))) {
        qWarning("create host service failed!");
        return false;
    }
    if (!bus.registerObject(QLatin1String(kHostObjectPath), this,
                            QDBusConnection::ExportAllSlots)) {
        qWarning("create host service failed!");
        return false;
    }
    return true;
}

void MainProgram::remove_host_dbus_service()
{
    QDBusConnection bus{QLatin1String(kHostConnectionName)};
    if (bus.isConnected()) {
        bus.unregisterObject(QLatin1String(kHostObjectPath));
        bus.unregisterService(QLatin1String(kHostServiceName));
    }
    QDBusConnection::disconnectFromBus(QLatin1String(kHostConnectionName));
}

QString MainProgram::slot_dbus_test(const QString &text)
{
    qDebug() << text;
    return text;
}

void MainProgram::slot_dbus_switch_tarnel(int flag)
{
    const bool externIm = SysTrayMenu::is_extern_im();
    qDebug() << "IM:" << flag << ", isExternIM:" << (externIm ? "true" : "false");

    if (flag == 0) {
        if (!externIm)
            return;
        // The kimpanel agent comes with its own change; until then the
        // switch only tracks the state.
        SysTrayMenu::set_extern_im(false);
    } else if (flag == 1 || (flag == 2 && !externIm)) {
        SysTrayMenu::set_extern_im(true);
        slot_delete_tarnel_panel();
    }
}

void MainProgram::slot_dbus_panel_exit()
{
    qDebug("Tarnel quit!");
    QCoreApplication::quit();
}

void MainProgram::slot_create_tarnel_panel() {}

void MainProgram::slot_delete_tarnel_panel() {}
