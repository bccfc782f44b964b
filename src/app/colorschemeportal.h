// The desktop's light or dark preference, read from the XDG desktop portal
// ("org.freedesktop.portal.Settings" at "/org/freedesktop/portal/desktop",
// namespace "org.freedesktop.appearance", key "color-scheme") and followed
// through the portal's SettingChanged signal, so that a panel that follows
// the desktop turns dark or light with it, without a restart.
//
// Every call is asynchronous: the event loop never waits for the portal.
// Where no portal answers (none installed, an error, no reply in time) the
// preference stays "none", which keeps the light skin and every chosen skin;
// that is logged once. A portal that comes later is still followed through
// its signal.
#pragma once

#include "skin/skinchoice.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusVariant;

class ColorSchemePortal : public QObject
{
    Q_OBJECT

public:
    // The first read may have to wait for the portal's D-Bus activation
    // (with its backend): it is given as long as any call of Qt's.
    explicit ColorSchemePortal(const QDBusConnection &bus, QObject *parent = nullptr,
                               int replyTimeoutMs = 25000);

    // Subscribes to the portal's changes and asks for the current value;
    // returns at once, the answer arrives through the event loop.
    void start();

signals:
    // The desktop's preference changed while the user's skin choice follows
    // the desktop: the choice, for the windows to load what it stands for
    // now.
    void signal_load_skin(QString skinChoice);

private slots:
    void slot_setting_changed(const QString &nameSpace, const QString &key,
                              const QDBusVariant &value);

private:
    void read(const QString &method);
    void take(const QVariant &value);
    void log_unavailable(const QString &why);

    QDBusConnection m_bus;
    int m_replyTimeoutMs;
    bool m_unavailableLogged = false;
};
