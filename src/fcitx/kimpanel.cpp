#include "fcitx/kimpanel.h"

#include "fcitx/kimagent.h"

#include <QMetaObject>

KimPanel::KimPanel(KimAgent *agent) : QDBusAbstractAdaptor(agent)
{
    setAutoRelaySignals(true);
}

KimPanel2::KimPanel2(KimAgent *agent) : QDBusAbstractAdaptor(agent)
{
    setAutoRelaySignals(true);
}

void KimPanel2::SetSpotRect(int x, int y, int w, int h)
{
    QMetaObject::invokeMethod(parent(), "slot_SetSpotLocation", Q_ARG(int, x), Q_ARG(int, y),
                              Q_ARG(int, w), Q_ARG(int, h));
}

void KimPanel2::SetLookupTable(const QStringList &label, const QStringList &text,
                               const QStringList &attr, bool hasPrev, bool hasNext, int cursor,
                               int layout)
{
    QMetaObject::invokeMethod(parent(), "slot_SetLookupTableLayout", Q_ARG(int, layout));
    QMetaObject::invokeMethod(parent(), "slot_SetLookupTable", Q_ARG(QStringList, label),
                              Q_ARG(QStringList, text), Q_ARG(QStringList, attr),
                              Q_ARG(bool, hasPrev), Q_ARG(bool, hasNext), Q_ARG(int, cursor));
}

void KimPanel2::SetRelativeSpotRect(int x, int y, int w, int h)
{
    SetRelativeSpotRectV2(x, y, w, h, 1.0);
}

void KimPanel2::SetRelativeSpotRectV2(int x, int y, int w, int h, double scale)
{
    QMetaObject::invokeMethod(parent(), "slot_SetRelativeSpotLocation", Q_ARG(int, x),
                              Q_ARG(int, y), Q_ARG(int, w), Q_ARG(int, h), Q_ARG(double, scale));
}
