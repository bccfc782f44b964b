/*
 * A separate, named D-Bus connection plays fcitx. It emits kimpanel signals, calls the panel's
 * impanel2 methods and the host service, and records the panel's signals. The constructor
 * subscribes on_panel_signal to all signals of both impanel interfaces. Each one becomes a
 * Received record, which count(), last_args() and wait_for_signal() read. Calls go out
 * asynchronously and are awaited through testenv::wait_until, so a panel in the same thread can
 * still answer. The destructor disconnects the named connection.
 */
#include "fcitxstandin.h"

#include "testenv.h"

#include "app/hostservice.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

namespace {

const QString kPanelService = QStringLiteral("org.kde.impanel");
const QString kPanelPath = QStringLiteral("/org/kde/impanel");

QDBusMessage wait_reply(const QDBusPendingCall &call, int timeoutMs)
{
    // On timeout the result is a default-constructed QDBusMessage, whose type is InvalidMessage.
    QDBusPendingCall pending = call;
    if (!testenv::wait_until([&] { return pending.isFinished(); }, timeoutMs))
        return QDBusMessage();
    return pending.reply();
}

} // namespace

FcitxStandIn::FcitxStandIn(const QString &connectionName, QObject *parent)
    : QObject(parent), m_connectionName(connectionName)
{
    // Empty service, path and member match any sender, object and signal of each interface.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    for (const char *iface : {"org.kde.impanel", "org.kde.impanel2"})
        bus.connect(QString(), QString(), QString::fromLatin1(iface), QString(), this,
                    SLOT(on_panel_signal(QDBusMessage)));
}

FcitxStandIn::~FcitxStandIn()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool FcitxStandIn::is_connected() const
{
    return connection().isConnected();
}

QDBusConnection FcitxStandIn::connection() const
{
    // The connection is looked up by name on every call, so all methods use the one opened in the
    // constructor until the destructor disconnects it.
    return QDBusConnection(m_connectionName);
}

QString FcitxStandIn::unique_name() const
{
    return connection().baseService();
}

bool FcitxStandIn::claim_name(const QString &name)
{
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection().interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
    // With DontQueueService a name held by another connection fails at once instead of waiting,
    // and only ServiceRegistered counts as success.
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool FcitxStandIn::release_name(const QString &name)
{
    return connection().unregisterService(name);
}

QString FcitxStandIn::name_owner(const QString &name) const
{
    const QDBusReply<QString> reply = connection().interface()->serviceOwner(name);
    // The result is empty both when the name has no owner and when the query fails.
    return reply.isValid() ? reply.value() : QString();
}

bool FcitxStandIn::emit_kimpanel(const QString &member, const QVariantList &args)
{
    QDBusMessage msg = QDBusMessage::createSignal(
        QStringLiteral("/kimpanel"), QStringLiteral("org.kde.kimpanel.inputmethod"), member);
    msg.setArguments(args);
    return connection().send(msg);
}

bool FcitxStandIn::emit_keystroke(const QPoint &spot)
{
    // The sends are chained with &&, so the first one that fails stops the rest. The caret of 4 is
    // the length of "ggll". The lookup table is labels, candidates and per-candidate attributes,
    // followed by two bools.
    return emit_kimpanel(QStringLiteral("UpdatePreeditText"),
                         {QStringLiteral("ggll"), QString()}) &&
           emit_kimpanel(QStringLiteral("UpdatePreeditCaret"), {4}) &&
           emit_kimpanel(QStringLiteral("UpdateLookupTable"),
                         {QStringList{"1", "2"}, QStringList{"王", "五"}, QStringList{"", ""},
                          false, true}) &&
           emit_kimpanel(QStringLiteral("ShowPreedit"), {true}) &&
           emit_kimpanel(QStringLiteral("ShowLookupTable"), {true}) &&
           emit_kimpanel(QStringLiteral("UpdateSpotLocation"), {spot.x(), spot.y()});
}

QDBusMessage FcitxStandIn::call_impanel2(const QString &method, const QVariantList &args,
                                         int timeoutMs)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kPanelService, kPanelPath,
                                                      QStringLiteral("org.kde.impanel2"), method);
    msg.setArguments(args);
    // The wait runs one second past the D-Bus timeout, so a timed-out call returns D-Bus's error
    // reply rather than an empty message.
    return wait_reply(connection().asyncCall(msg, timeoutMs), timeoutMs + 1000);
}

QString FcitxStandIn::introspect_panel(int timeoutMs)
{
    const QDBusMessage msg = QDBusMessage::createMethodCall(
        kPanelService, kPanelPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    const QDBusMessage reply = wait_reply(connection().asyncCall(msg, timeoutMs), timeoutMs + 1000);
    // An error reply, a timeout or a reply without arguments all give an empty string.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().constFirst().toString();
}

QDBusMessage FcitxStandIn::call_host(const QString &method, const QVariantList &args, int timeoutMs)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(QLatin1String(kHostServiceName),
                                                      QLatin1String(kHostObjectPath),
                                                      QLatin1String(kHostInterfaceName), method);
    msg.setArguments(args);
    return wait_reply(connection().asyncCall(msg, timeoutMs), timeoutMs + 1000);
}

void FcitxStandIn::call_host_async(const QString &method, const QVariantList &args)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(QLatin1String(kHostServiceName),
                                                      QLatin1String(kHostObjectPath),
                                                      QLatin1String(kHostInterfaceName), method);
    msg.setArguments(args);
    // Resetting here makes pending_reply() wait for this call. m_pendingDone starts true, so
    // pending_reply() before any async call returns an empty message at once.
    m_pendingDone = false;
    m_pendingReply = QDBusMessage();
    // The watcher is a child of this object and deletes itself once the reply is stored.
    auto *watcher = new QDBusPendingCallWatcher(connection().asyncCall(msg, 60000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        m_pendingReply = w->reply();
        m_pendingDone = true;
        w->deleteLater();
    });
}

QDBusMessage FcitxStandIn::pending_reply(int timeoutMs)
{
    // If no reply arrives within timeoutMs, an empty message is returned.
    if (!testenv::wait_until([this] { return m_pendingDone; }, timeoutMs))
        return QDBusMessage();
    return m_pendingReply;
}

int FcitxStandIn::count(const QString &member) const
{
    int n = 0;
    for (const Received &r : m_received)
        n += (r.member == member);
    return n;
}

QVariantList FcitxStandIn::last_args(const QString &member) const
{
    // Searches from the newest record, so the latest matching signal wins.
    for (auto it = m_received.crbegin(); it != m_received.crend(); ++it)
        if (it->member == member)
            return it->args;
    return QVariantList();
}

bool FcitxStandIn::wait_for_signal(const QString &member, int minCount, int timeoutMs)
{
    // The count includes signals recorded before the call. A test waiting for a fresh signal calls
    // clear_received() first, or passes a higher minCount.
    return testenv::wait_until([&] { return count(member) >= minCount; }, timeoutMs);
}

void FcitxStandIn::on_panel_signal(const QDBusMessage &message)
{
    // For a received signal, service() is the sender's unique name, which is stored as the
    // record's sender.
    m_received.append(
        {message.interface(), message.member(), message.arguments(), message.service()});
    emit panel_signal(message.member());
}
