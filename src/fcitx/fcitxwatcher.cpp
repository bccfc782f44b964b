/*
 * Keeps the current fcitx flavour. The constructor watches owner changes of fcitx 5's bus name and
 * reads the bus names at once. Each ListNames answer goes through fcitx_flavour_of, and only a
 * change is stored and announced.
 */
#include "fcitx/fcitxwatcher.h"

#include "fcitx/fcitxcontract.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDebug>

FcitxWatcher::FcitxWatcher(QObject *parent)
    : QObject(parent),
      m_watcher(new QDBusServiceWatcher(fcitx_contract::kFcitx5BusName,
                                        QDBusConnection::sessionBus(),
                                        QDBusServiceWatcher::WatchForOwnerChange, this))
{
    // Connecting before the first read means any owner change from then on triggers another read.
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &FcitxWatcher::refresh);
    refresh();
}

void FcitxWatcher::refresh()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is read, so the flavour stays as it was and no signal is sent.
    if (!bus.isConnected())
        return;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    // The pending watcher is a child of this object, and the handler deletes it once it has run.
    auto *pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        // A failed read leaves the flavour unchanged, and nothing reads again until the next owner
        // change.
        if (reply.isError()) {
            qWarning().noquote() << "reading the bus names failed:" << reply.error().message();
            return;
        }
        const FcitxFlavour flavour = fcitx_flavour_of(reply.value());
        // A first answer of None equals the initial value, so it emits nothing.
        if (flavour == m_flavour)
            return;
        m_flavour = flavour;
        qInfo("fcitx on the bus: %s", flavour == FcitxFlavour::Fcitx5   ? "fcitx 5"
                                      : flavour == FcitxFlavour::Fcitx4 ? "fcitx 4"
                                                                        : "none");
        emit signal_flavour_changed(flavour);
    });
}
