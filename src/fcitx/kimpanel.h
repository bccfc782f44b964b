// D-Bus adaptors of the kimpanel agent: interface "org.kde.impanel" (the
// panel's requests to fcitx, all signals) and "org.kde.impanel2" (the
// PanelCreated2 announcement and the two methods fcitx calls instead of
// UpdateLookupTable / UpdateSpotLocation once it has seen them in the
// introspection data). Both relay the agent's signals of the same name and
// parameters to the bus automatically.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

// Where fcitx's calls on "org.kde.impanel2" go: the agent. An interface of
// its own, so that the adaptors need not know the agent that owns them.
class KimPanelCalls
{
public:
    virtual void slot_SetSpotLocation(int x, int y, int w, int h) = 0;
    virtual void slot_SetLookupTable(const QStringList &labels, const QStringList &texts,
                                     const QStringList &attrs, bool hasPrev, bool hasNext,
                                     int cursor) = 0;
    virtual void slot_SetLookupTableLayout(int layout) = 0;
    virtual void slot_SetRelativeSpotLocation(int x, int y, int w, int h, double scale) = 0;

protected:
    ~KimPanelCalls() = default;
};

class KimPanel : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.impanel")
    Q_CLASSINFO(
        "D-Bus Introspection",
        "  <interface name=\"org.kde.impanel\">\n"
        "    <signal name=\"MovePreeditCaret\"><arg name=\"position\" type=\"i\"/></signal>\n"
        "    <signal name=\"SelectCandidate\"><arg name=\"index\" type=\"i\"/></signal>\n"
        "    <signal name=\"PanelCreated\"/>\n"
        "    <signal name=\"PanelExit\"/>\n"
        "    <signal name=\"LookupTablePageUp\"/>\n"
        "    <signal name=\"LookupTablePageDown\"/>\n"
        "    <signal name=\"TriggerProperty\"><arg name=\"key\" type=\"s\"/></signal>\n"
        "    <signal name=\"Exit\"/>\n"
        "    <signal name=\"Restart\"/>\n"
        "    <signal name=\"ReloadConfig\"/>\n"
        "    <signal name=\"Configure\"/>\n"
        "  </interface>\n")

public:
    // `agent` is the object whose signals go to the bus.
    explicit KimPanel(QObject *agent);

signals:
    void MovePreeditCaret(int position);
    void SelectCandidate(int index);
    void PanelCreated();
    void PanelExit();
    void LookupTablePageUp();
    void LookupTablePageDown();
    void TriggerProperty(const QString &key);
    void Exit();
    void Restart();
    void ReloadConfig();
    void Configure();
};

class KimPanel2 : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.impanel2")
    Q_CLASSINFO("D-Bus Introspection", "  <interface name=\"org.kde.impanel2\">\n"
                                       "    <signal name=\"PanelCreated2\"/>\n"
                                       "    <method name=\"SetSpotRect\">\n"
                                       "      <arg name=\"x\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"y\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"w\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"h\" type=\"i\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"SetLookupTable\">\n"
                                       "      <arg name=\"label\" type=\"as\" direction=\"in\"/>\n"
                                       "      <arg name=\"text\" type=\"as\" direction=\"in\"/>\n"
                                       "      <arg name=\"attr\" type=\"as\" direction=\"in\"/>\n"
                                       "      <arg name=\"hasPrev\" type=\"b\" direction=\"in\"/>\n"
                                       "      <arg name=\"hasNext\" type=\"b\" direction=\"in\"/>\n"
                                       "      <arg name=\"cursor\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"layout\" type=\"i\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"SetRelativeSpotRect\">\n"
                                       "      <arg name=\"x\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"y\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"w\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"h\" type=\"i\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"SetRelativeSpotRectV2\">\n"
                                       "      <arg name=\"x\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"y\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"w\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"h\" type=\"i\" direction=\"in\"/>\n"
                                       "      <arg name=\"scale\" type=\"d\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "  </interface>\n")

public:
    // `agent` relays its signals; `calls` receives fcitx's calls (the same
    // object, the agent).
    KimPanel2(QObject *agent, KimPanelCalls *calls);

public slots:
    void SetSpotRect(int x, int y, int w, int h);
    // fcitx 5 gives the candidates' layout hint (0 not set, 1 vertical, 2
    // horizontal) with the table; it goes to the agent just before it.
    void SetLookupTable(const QStringList &label, const QStringList &text, const QStringList &attr,
                        bool hasPrev, bool hasNext, int cursor, int layout);
    // fcitx 5, for a client that gives its caret relative to its own
    // window (and, in the second form, that window's scale).
    void SetRelativeSpotRect(int x, int y, int w, int h);
    void SetRelativeSpotRectV2(int x, int y, int w, int h, double scale);

signals:
    void PanelCreated2();

private:
    // The agent that owns this adaptor; fcitx's calls go to it as typed
    // calls, so a renamed or changed slot fails the build, not a call.
    KimPanelCalls *m_agent;
};
