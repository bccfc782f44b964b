#include "fcitx/kimagent.h"

#include "fcitx/fcitxcontract.h"
#include "fcitx/kimpanel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDebug>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

const char *const KimAgent::kConnectionName = "kimpanel_bus";
const char *const KimAgent::kServiceName = "org.kde.impanel";
const char *const KimAgent::kObjectPath = "/org/kde/impanel";
const char *const KimAgent::kInputMethodInterface = "org.kde.kimpanel.inputmethod";

namespace {

struct Subscription
{
    const char *member;
    const char *relay; // SIGNAL() form of the agent signal it feeds
};

// fcitx's signals and the agent signals they become, in subscription order.
const Subscription kSubscriptions[] = {
    {"Enable", SIGNAL(signal_Enable(bool))},
    {"ShowPreedit", SIGNAL(signal_ShowPreedit(bool))},
    {"ShowAux", SIGNAL(signal_ShowAux(bool))},
    {"ShowLookupTable", SIGNAL(signal_ShowLookupTable(bool))},
    {"UpdateLookupTableCursor", SIGNAL(signal_UpdateLookupTableCursor(int))},
    {"UpdateLookupTable",
     SIGNAL(signal_UpdateLookupTable(QStringList, QStringList, QStringList, bool, bool))},
    {"UpdatePreeditCaret", SIGNAL(signal_UpdatePreeditCaret(int))},
    {"UpdatePreeditText", SIGNAL(signal_UpdatePreeditText(QString, QString))},
    {"UpdateAux", SIGNAL(signal_UpdateAux(QString, QString))},
    {"UpdateSpotLocation", SIGNAL(signal_UpdateSpotLocation(int, int))},
    {"UpdateScreen", SIGNAL(signal_UpdateScreen(int))},
    {"UpdateProperty", SIGNAL(signal_UpdateProperty(QString))},
    {"RegisterProperties", SIGNAL(signal_RegisterProperties(QStringList))},
    {"ExecDialog", SIGNAL(signal_ExecDialog(QString))},
    {"ExecMenu", SIGNAL(signal_ExecMenu(QStringList))},
};

QString name(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

KimAgent::KimAgent(QObject *parent)
    : QObject(parent), m_kimPanel(new KimPanel(this)), m_kimPanel2(new KimPanel2(this, this))
{
}

KimAgent::~KimAgent()
{
    // A destruction during the waits of a creation (teardown from a nested
    // loop) must not leave the attempt loop running on a dead object.
    m_cancelCreate = true;
    if (m_waitLoop)
        m_waitLoop->quit();
    // Leave the bus clean so that fcitx falls back to its own interface at
    // once instead of talking to a name whose object is gone.
    if (QDBusConnection(name(kConnectionName)).isConnected())
        delete_fcitx_panel();
}

bool KimAgent::is_panel_present() const
{
    QDBusConnection bus(name(kConnectionName));
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(name(kServiceName));
    return owner.isValid() && owner.value() == bus.baseService();
}

int KimAgent::create_fcitx_panel()
{
    // The waits below run a nested event loop, so the engine can ask again
    // before this creation is over. A second attempt sequence would register
    // and subscribe everything twice: refuse it and let this one finish.
    if (m_creating) {
        qWarning("create panel service already under way, request ignored");
        return 1;
    }
    // Already present (a creation from the tray while the engine is active):
    // announce again, but never subscribe a second time.
    if (is_panel_present()) {
        emit PanelCreated2();
        qDebug("send dbus signal: PanelCreated2");
        return 0;
    }

    m_creating = true;
    m_cancelCreate = false;
    bool granted = false;
    for (int attempt = 1; attempt <= kCreateAttempts && !m_cancelCreate; ++attempt) {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, name(kConnectionName));
        if (bus.isConnected() && bus.interface()) {
            const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
                bus.interface()->registerService(name(kServiceName),
                                                 QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
            if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
                granted = true;
                break;
            }
        } else {
            // A failed connection stays in Qt's registry under its name;
            // drop it so that the next attempt really connects again.
            QDBusConnection::disconnectFromBus(name(kConnectionName));
        }
        qWarning("create panel service failed! count: %d", attempt);

        QEventLoop loop;
        bool waited = false;
        QTimer::singleShot(kCreateRetryMs, &loop, [&] {
            waited = true;
            loop.quit();
        });
        m_waitLoop = &loop;
        const QPointer<KimAgent> self(this);
        loop.exec();
        // The nested loop may have run the agent's own destruction.
        if (!self)
            return 1;
        m_waitLoop = nullptr;
        // Anything but the timer ending the wait (deletion, destruction,
        // the application quitting) ends the attempts.
        if (!waited)
            m_cancelCreate = true;
    }
    m_creating = false;

    if (!granted) {
        QDBusConnection::disconnectFromBus(name(kConnectionName));
        return 1;
    }

    QDBusConnection bus(name(kConnectionName));
    bus.registerObject(name(kObjectPath), this, QDBusConnection::ExportAdaptors);
    subscribe_input_method_signals();
    emit PanelCreated2();
    qDebug("send dbus signal: PanelCreated2");
    return 0;
}

void KimAgent::subscribe_input_method_signals()
{
    QDBusConnection bus(name(kConnectionName));
    for (const Subscription &s : kSubscriptions)
        bus.connect(QString(), QString(), name(kInputMethodInterface), name(s.member), this,
                    s.relay);
}

void KimAgent::delete_fcitx_panel()
{
    if (m_creating) {
        m_cancelCreate = true;
        if (m_waitLoop)
            m_waitLoop->quit();
    }
    QDBusConnection bus(name(kConnectionName));
    if (bus.isConnected()) {
        // Subscriptions go with the connection, but a copy of the connection
        // held anywhere would keep it (and them) alive: drop them explicitly.
        for (const Subscription &s : kSubscriptions)
            bus.disconnect(QString(), QString(), name(kInputMethodInterface), name(s.member), this,
                           s.relay);
        bus.unregisterObject(name(kObjectPath), QDBusConnection::UnregisterNode);
        bus.unregisterService(name(kServiceName));
    }
    QDBusConnection::disconnectFromBus(name(kConnectionName));
    qDebug() << "tarnel kimpanel exit！！！！！！！！！！！";
}

void KimAgent::slot_reload_config()
{
    if (m_flavour != FcitxFlavour::Fcitx5) {
        emit ReloadConfig();
        return;
    }
    call_fcitx5_controller(QStringLiteral("ReloadConfig"));
}

void KimAgent::set_fcitx5_config(const QVector<Fcitx5ConfigChange> &changes)
{
    if (m_flavour != FcitxFlavour::Fcitx5)
        return;
    for (const Fcitx5ConfigChange &c : changes)
        call_fcitx5_controller(QStringLiteral("SetConfig"),
                               {c.uri, QVariant::fromValue(QDBusVariant(c.value))});
}

void KimAgent::call_fcitx5_controller(const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        fcitx_contract::kFcitx5BusName, fcitx_contract::kFcitx5ControllerPath,
        fcitx_contract::kFcitx5ControllerInterface, method);
    call.setArguments(args);
    // Asynchronous: a busy fcitx must not hold up the window that asked.
    auto *pending =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(
        pending, &QDBusPendingCallWatcher::finished, this, [method](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<> reply = *w;
            if (reply.isError())
                qWarning().noquote() << "fcitx 5" << method << "failed:" << reply.error().message();
        });
    qDebug().noquote() << "send fcitx 5 controller call:" << method;
}

void KimAgent::slot_trigger_property(const QString &key)
{
    if (m_flavour != FcitxFlavour::Fcitx5) {
        emit TriggerProperty(key);
        return;
    }
    const QString key5 = fcitx5_trigger_key(key);
    if (key5.isEmpty()) {
        qDebug().noquote() << "fcitx 5 has no property" << key << ", not sent";
        return;
    }
    emit TriggerProperty(key5);
}

void KimAgent::slot_SetSpotLocation(int x, int y, int w, int h)
{
    emit signal_SetSpotLocation(x, y, w, h);
}

void KimAgent::slot_SetLookupTable(const QStringList &labels, const QStringList &texts,
                                   const QStringList &attrs, bool hasPrev, bool hasNext, int cursor)
{
    emit signal_SetLookupTable(labels, texts, attrs, hasPrev, hasNext, cursor);
}

void KimAgent::slot_SetLookupTableLayout(int layout)
{
    emit signal_SetLookupTableLayout(layout);
}

void KimAgent::slot_SetRelativeSpotLocation(int x, int y, int w, int h, double scale)
{
    emit signal_SetRelativeSpotLocation(x, y, w, h, scale);
}
