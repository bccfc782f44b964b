#include "common/screens.h"

#include "common/placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace screens {

namespace {

QList<QScreen *> primary_first()
{
    QList<QScreen *> list = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary && list.removeOne(primary))
        list.prepend(primary);
    return list;
}

} // namespace

QVector<QRect> monitors()
{
    QVector<QRect> rects;
    for (const QScreen *s : primary_first())
        rects << s->availableGeometry();
    return rects;
}

QRect primary_monitor()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

QRect monitor_at(const QPoint &point)
{
    const QVector<QRect> rects = monitors();
    const int i = pick_monitor(point, rects);
    return i < 0 ? QRect() : rects.at(i);
}

QPoint keep_on_monitor(const QPoint &pos, const QSize &size)
{
    return keep_inside(pos, size, monitor_at(QRect(pos, size).center()));
}

QPoint logical_from_device(const QPoint &device)
{
    QVector<ScreenScale> scales;
    for (const QScreen *s : primary_first()) {
        // Qt 5 keeps a scaled screen's top-left at its device position and
        // scales only its size (a second monitor at device x 1280 stays at
        // logical x 1280, whatever the scale).
        const QRect logical = s->geometry();
        const qreal ratio = s->devicePixelRatio();
        const QSize deviceSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
        scales << ScreenScale{QRect(logical.topLeft(), deviceSize), logical, ratio};
    }
    return device_to_logical(device, scales);
}

} // namespace screens
