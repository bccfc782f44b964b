#include "common/placement.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {

// Positions arrive from the bus unchecked: the sums run in 64 bits, so
// coordinates near the ends of int cannot overflow, and come back clamped.
int to_int(qint64 v)
{
    return int(qBound<qint64>(std::numeric_limits<int>::min(), v, std::numeric_limits<int>::max()));
}

// A monitor's edges; right and bottom are one past the last pixel, the
// coordinates a window of the monitor's size would end at.
struct Edges
{
    qint64 left, top, right, bottom;
    explicit Edges(const QRect &r)
        : left(r.x()), top(r.y()), right(qint64(r.x()) + r.width()),
          bottom(qint64(r.y()) + r.height())
    {
    }
};

double distance_squared(const QPoint &p, const QRect &r)
{
    const Edges e(r);
    const double dx = p.x() < e.left     ? double(e.left - p.x())
                      : p.x() >= e.right ? double(p.x() - e.right + 1)
                                         : 0.0;
    const double dy = p.y() < e.top       ? double(e.top - p.y())
                      : p.y() >= e.bottom ? double(p.y() - e.bottom + 1)
                                          : 0.0;
    return dx * dx + dy * dy;
}

} // namespace

int pick_monitor(const QPoint &point, const QVector<QRect> &monitors)
{
    for (int i = 0; i < monitors.size(); ++i) {
        if (monitors.at(i).contains(point))
            return i;
    }
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        const double d = distance_squared(point, monitors.at(i));
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QPoint device_to_logical(const QPoint &device, const QVector<ScreenScale> &screens)
{
    QVector<QRect> rects;
    rects.reserve(screens.size());
    for (const ScreenScale &s : screens)
        rects << s.device;
    const int i = pick_monitor(device, rects);
    if (i < 0)
        return device;
    const ScreenScale &s = screens.at(i);
    const double ratio = s.ratio > 0 ? double(s.ratio) : 1.0;
    const auto convert = [ratio](int d, int deviceOrigin, int logicalOrigin) {
        return to_int(logicalOrigin + std::llround(double(qint64(d) - deviceOrigin) / ratio));
    };
    return QPoint(convert(device.x(), s.device.x(), s.logical.x()),
                  convert(device.y(), s.device.y(), s.logical.y()));
}

QPoint candidate_window_pos(const QPoint &spot, int spotH, const QSize &win, const QRect &monitor)
{
    const qint64 x = spot.x(), y = spot.y(), w = win.width(), h = win.height();
    if (monitor.isEmpty())
        return QPoint(to_int(x), to_int(y + (spotH < 0 ? 0 : spotH) + 10));
    const Edges e(monitor);

    // A window wider than the monitor ends at its right edge: the end of
    // the preedit, where the caret usually is, stays in sight.
    qint64 nx = qMax(x, e.left);
    if (nx + w > e.right)
        nx = e.right - w;

    // The test looks at the cursor's top (or its foot, for a bare point)
    // plus the window's height, not at where the window's bottom will be:
    // a window that overhangs the bottom by the offset is let through here
    // and lifted after its next resize (keep_candidate_inside).
    qint64 ny;
    if (y + h > e.bottom) {
        ny = spotH < 0 ? y - h - 30 : y - h - 10;
        ny = qMin(ny, e.bottom - h); // a spot below the monitor
    } else {
        ny = spotH < 0 ? y + 10 : y + spotH + 10;
    }
    ny = qMax(ny, e.top);
    return QPoint(to_int(nx), to_int(ny));
}

QPoint keep_candidate_inside(const QPoint &pos, const QSize &win, const QRect &monitor)
{
    if (monitor.isEmpty())
        return pos;
    const Edges e(monitor);
    const qint64 w = win.width(), h = win.height();
    qint64 x = qMax<qint64>(pos.x(), e.left), y = pos.y();
    if (x + w > e.right)
        x = e.right - w;
    if (y + h > e.bottom)
        y = qMin(y - 30, e.bottom - h);
    y = qMax(y, e.top);
    return QPoint(to_int(x), to_int(y));
}

QPoint keep_inside(const QPoint &pos, const QSize &size, const QRect &monitor)
{
    if (monitor.isEmpty())
        return pos;
    const Edges e(monitor);
    qint64 x = pos.x(), y = pos.y();
    if (x < e.left)
        x = e.left;
    else if (x + size.width() > e.right)
        x = e.right - size.width();
    if (y < e.top)
        y = e.top;
    else if (y + size.height() > e.bottom)
        y = e.bottom - size.height();
    return QPoint(to_int(x), to_int(y));
}

QPoint popup_pos(const QPoint &pointer, const QSize &size, const QRect &monitor)
{
    if (monitor.isEmpty())
        return pointer;
    const Edges e(monitor);
    qint64 x = pointer.x(), y = pointer.y();
    if (x + size.width() > e.right)
        x -= size.width();
    if (y + size.height() > e.bottom)
        y -= size.height();
    return QPoint(to_int(qMax(x, e.left)), to_int(qMax(y, e.top)));
}

QPoint tip_pos(const QPoint &pointer, const QSize &size, const QRect &monitor, int gap)
{
    const qint64 px = pointer.x(), py = pointer.y();
    if (monitor.isEmpty())
        return QPoint(to_int(px + gap), to_int(py + gap));
    const Edges e(monitor);
    qint64 x = px + gap;
    if (px + size.width() > e.right)
        x = e.right - size.width();
    qint64 y = py + gap;
    if (py + size.height() > e.bottom && py - e.top > size.height())
        y = py - size.height() - gap;
    return QPoint(to_int(qMax(x, e.left)), to_int(qMax(y, e.top)));
}
