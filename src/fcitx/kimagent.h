// The panel's end of the kimpanel protocol. fcitx 4 hands the drawing of its
// user interface to whoever owns "org.kde.impanel" on the session bus; the
// agent claims that name on a private connection of its own, exports its two
// adaptors at "/org/kde/impanel", listens to fcitx's
// "org.kde.kimpanel.inputmethod" signals and re-emits each as a plain Qt
// signal. The windows' requests (candidate clicks, page turns, property
// triggers, reloads) are agent signals that the adaptors relay to fcitx.
//
// Nothing is on the bus until create_fcitx_panel() succeeds; the presence is
// given up again by delete_fcitx_panel(). The agent and its adaptors live for
// the life of the coordinator.
#pragma once

#include "fcitx/fcitxflavour.h"
#include "fcitx/kimpanel.h"
#include "settings/fcitx5config.h"

#include <QDBusContext>
#include <QObject>
#include <QStringList>

class KimAgent : public QObject, protected QDBusContext, public KimPanelCalls
{
    Q_OBJECT

public:
    // Bus addresses of the kimpanel presence.
    static const char *const kConnectionName;       // "kimpanel_bus"
    static const char *const kServiceName;          // "org.kde.impanel"
    static const char *const kObjectPath;           // "/org/kde/impanel"
    static const char *const kInputMethodInterface; // "org.kde.kimpanel.inputmethod"

    static constexpr int kCreateAttempts = 10;
    static constexpr int kCreateRetryMs = 500;

    explicit KimAgent(QObject *parent = nullptr);
    ~KimAgent() override;

    // Claims "org.kde.impanel" (ten attempts, 500 ms apart, waiting in a
    // local event loop), registers the object, subscribes fcitx's signals and
    // announces itself with PanelCreated2. 0 on success, 1 when the name was
    // refused ten times, when another creation is already under way (that one
    // goes on; nothing is started twice) or when delete_fcitx_panel() was
    // called during the waits.
    int create_fcitx_panel();
    // Gives the presence up; harmless when absent. During a creation it also
    // cancels the remaining attempts.
    void delete_fcitx_panel();

    // True while this agent owns "org.kde.impanel" on its connection.
    bool is_panel_present() const;
    // True while create_fcitx_panel() waits between attempts.
    bool is_creating() const { return m_creating; }

    // Which fcitx the requests go to (FcitxWatcher, through the
    // coordinator); None and Fcitx4 both get fcitx 4's traffic.
    void set_fcitx_flavour(FcitxFlavour flavour) { m_flavour = flavour; }
    FcitxFlavour fcitx_flavour() const { return m_flavour; }

    // Hands fcitx 5 the panel's settings through its controller's SetConfig,
    // which applies and saves them; nothing while fcitx 5 is not running.
    void set_fcitx5_config(const QVector<Fcitx5ConfigChange> &changes);

signals:
    // Requests to fcitx, relayed over D-Bus by the adaptors.
    void Configure();
    void Exit();
    void LookupTablePageDown();
    void LookupTablePageUp();
    void MovePreeditCaret(int position);
    void PanelCreated();
    void PanelCreated2();
    void PanelExit();
    void ReloadConfig();
    void Restart();
    void SelectCandidate(int index);
    void TriggerProperty(const QString &key);

    // fcitx's "org.kde.kimpanel.inputmethod" signals.
    void signal_Enable(bool enable);
    void signal_ShowPreedit(bool show);
    void signal_ShowAux(bool show);
    void signal_ShowLookupTable(bool show);
    void signal_UpdateLookupTableCursor(int cursor);
    void signal_UpdateLookupTable(const QStringList &labels, const QStringList &texts,
                                  const QStringList &attrs, bool hasPrev, bool hasNext);
    void signal_UpdatePreeditCaret(int position);
    void signal_UpdatePreeditText(const QString &text, const QString &attr);
    void signal_UpdateAux(const QString &text, const QString &attr);
    void signal_UpdateSpotLocation(int x, int y);
    void signal_UpdateScreen(int screen);
    void signal_UpdateProperty(const QString &prop);
    void signal_RegisterProperties(const QStringList &props);
    void signal_ExecDialog(const QString &prop);
    void signal_ExecMenu(const QStringList &entries);

    // The two "org.kde.impanel2" methods, as signals.
    void signal_SetSpotLocation(int x, int y, int w, int h);
    void signal_SetLookupTable(const QStringList &labels, const QStringList &texts,
                               const QStringList &attrs, bool hasPrev, bool hasNext, int cursor);
    // fcitx 5 only: the layout hint of the table that follows at once, and
    // a caret relative to the focused client's window (scale 1 unless given).
    void signal_SetLookupTableLayout(int layout);
    void signal_SetRelativeSpotLocation(int x, int y, int w, int h, double scale);

public slots:
    // Every request that fcitx re-read its configuration comes here. fcitx 4
    // gets the kimpanel ReloadConfig signal; fcitx 5 restarts on that one
    // (a new process, and open clients left typing raw keys), so it gets its
    // controller's ReloadConfig method instead.
    void slot_reload_config();
    // A property key in fcitx 4's terms (fcitx_contract), sent as fcitx
    // serving the session spells it; one fcitx 5 lacks is dropped.
    void slot_trigger_property(const QString &key);

    void slot_SetSpotLocation(int x, int y, int w, int h) override;
    void slot_SetLookupTable(const QStringList &labels, const QStringList &texts,
                             const QStringList &attrs, bool hasPrev, bool hasNext,
                             int cursor) override;
    void slot_SetLookupTableLayout(int layout) override;
    void slot_SetRelativeSpotLocation(int x, int y, int w, int h, double scale) override;

private:
    void subscribe_input_method_signals();
    // An asynchronous call of fcitx 5's controller; a failure is logged.
    void call_fcitx5_controller(const QString &method, const QVariantList &args = {});

    KimPanel *m_kimPanel = nullptr;
    KimPanel2 *m_kimPanel2 = nullptr;
    FcitxFlavour m_flavour = FcitxFlavour::None;
    bool m_creating = false;
    bool m_cancelCreate = false;
    class QEventLoop *m_waitLoop = nullptr;
};
