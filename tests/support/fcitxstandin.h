// A stand-in for fcitx and the engine on the test's private session bus.
//
// It owns a D-Bus connection of its own (so its signals come from a sender
// other than the panel's), and can
//   - claim and release well-known names (for example "org.kde.impanel", to
//     play another panel that holds the name);
//   - emit the signals of "org.kde.kimpanel.inputmethod" exactly as fcitx
//     does (object "/kimpanel"), with any arguments, well-formed or not;
//   - call the panel's "org.kde.impanel2" methods SetLookupTable/SetSpotRect;
//   - call the host service "com.tarnel.host" at "/" (asynchronously under
//     the hood, so the panel may live in the same process and thread);
//   - record every signal the panel sends on "org.kde.impanel" and
//     "org.kde.impanel2" (SelectCandidate, LookupTablePageUp/Down,
//     TriggerProperty, ReloadConfig, Configure, PanelCreated2, ...) with its
//     arguments and sender.
//
// Typical use:
//   FcitxStandIn fcitx;
//   QVERIFY(fcitx.is_connected());
//   fcitx.call_host("slot_dbus_switch_tarnel", {0});
//   QVERIFY(fcitx.wait_for_signal("PanelCreated2"));
//   fcitx.emit_kimpanel("UpdatePreeditText", {QString("abc"), QString()});
//   ... the panel clicks a candidate ...
//   QVERIFY(fcitx.wait_for_signal("SelectCandidate"));
//   QCOMPARE(fcitx.last_args("SelectCandidate").value(0).toInt(), 0);
//
// Every wait is bounded and processes events meanwhile, so the panel keeps
// running when it lives in the test's own thread.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariantList>

class FcitxStandIn : public QObject
{
    Q_OBJECT

public:
    // One record per signal the panel sent.
    struct Received
    {
        QString interface; // "org.kde.impanel" or "org.kde.impanel2"
        QString member;    // "SelectCandidate", ...
        QVariantList args;
        QString sender; // unique name of the sending connection
    };

    // Connects to the session bus under `connectionName` (distinct names give
    // distinct senders) and starts recording the panel's signals.
    explicit FcitxStandIn(const QString &connectionName = QStringLiteral("fcitx_standin"),
                          QObject *parent = nullptr);
    ~FcitxStandIn() override;

    bool is_connected() const;
    QDBusConnection connection() const;
    QString unique_name() const; // e.g. ":1.7"

    // Well-known names on this connection (no queueing, no replacement).
    bool claim_name(const QString &name);
    bool release_name(const QString &name);
    // Unique name of the current owner of `name`, empty when none.
    QString name_owner(const QString &name) const;

    // Emits `member` of "org.kde.kimpanel.inputmethod" at "/kimpanel" with
    // the arguments as given (QStringList -> "as", bool -> "b", int -> "i").
    bool emit_kimpanel(const QString &member, const QVariantList &args);
    // What fcitx sends for one keystroke of "ggll": the preedit with its
    // caret, two candidates, both shown, and the text cursor at `spot`
    // (device pixels, as fcitx reports it).
    bool emit_keystroke(const QPoint &spot);

    // Calls a method of the panel's "org.kde.impanel2" on "org.kde.impanel".
    QDBusMessage call_impanel2(const QString &method, const QVariantList &args,
                               int timeoutMs = 5000);
    // Introspection XML of the panel's "/org/kde/impanel" (empty on error).
    QString introspect_panel(int timeoutMs = 5000);

    // Calls a host service method and waits for the reply (or error) within
    // timeoutMs. A timed-out call returns an invalid message.
    QDBusMessage call_host(const QString &method, const QVariantList &args = {},
                           int timeoutMs = 5000);
    // Same, without waiting; the reply is recorded by pending_reply().
    void call_host_async(const QString &method, const QVariantList &args = {});
    // Waits for the reply to the last call_host_async().
    QDBusMessage pending_reply(int timeoutMs = 5000);

    // Recorded signals of the panel.
    QList<Received> received() const { return m_received; }
    int count(const QString &member) const;
    QVariantList last_args(const QString &member) const;
    bool wait_for_signal(const QString &member, int minCount = 1, int timeoutMs = 5000);
    void clear_received() { m_received.clear(); }

signals:
    void panel_signal(const QString &member);

private slots:
    void on_panel_signal(const QDBusMessage &message);

private:
    QString m_connectionName;
    QList<Received> m_received;
    QDBusMessage m_pendingReply;
    bool m_pendingDone = true;
};
