/*
 * Forwards fcitx's calls on "org.kde.impanel2" to the agent's typed slots, while both adaptors
 * relay the agent's same-named signals to the bus.
 */
#include "fcitx/kimpanel.h"

KimPanel::KimPanel(QObject *agent) : QDBusAbstractAdaptor(agent)
{
    setAutoRelaySignals(true);
}

KimPanel2::KimPanel2(QObject *agent, KimPanelCalls *calls)
    : QDBusAbstractAdaptor(agent), m_agent(calls)
{
    setAutoRelaySignals(true);
}

void KimPanel2::SetSpotRect(int x, int y, int w, int h)
{
    m_agent->slot_SetSpotLocation(x, y, w, h);
}

void KimPanel2::SetLookupTable(const QStringList &label, const QStringList &text,
                               const QStringList &attr, bool hasPrev, bool hasNext, int cursor,
                               int layout)
{
    // The layout goes first, so the table passed next is handled with the hint it arrived with.
    m_agent->slot_SetLookupTableLayout(layout);
    m_agent->slot_SetLookupTable(label, text, attr, hasPrev, hasNext, cursor);
}

void KimPanel2::SetRelativeSpotRect(int x, int y, int w, int h)
{
    // The form without a scale takes the V2 path with 1.0, so both forms reach the agent through
    // one slot.
    SetRelativeSpotRectV2(x, y, w, h, 1.0);
}

void KimPanel2::SetRelativeSpotRectV2(int x, int y, int w, int h, double scale)
{
    m_agent->slot_SetRelativeSpotLocation(x, y, w, h, scale);
}
