// The monitors as the panel's windows see them. Every window asks here which
// monitor a point belongs to, so that one rule (common/placement.h) decides
// for the candidate window, the toolbar, the keyboard, the menus and tips.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

namespace screens {

// The monitors' available areas (without docks and panels), in logical
// coordinates, the primary monitor first.
QVector<QRect> monitors();

// The primary monitor's available area; empty when Qt knows no screen.
QRect primary_monitor();

// The available area of the monitor that a logical point belongs to (the
// nearest one for a point off every monitor); empty when Qt knows no screen,
// which the placement rules take as "no constraint".
QRect monitor_at(const QPoint &point);

// Where a window of size goes when it is carried to pos: whole on the
// monitor that holds its middle. Dragged across the border between two
// monitors, it moves over once most of it is there.
QPoint keep_on_monitor(const QPoint &pos, const QSize &size);

// fcitx reports the text cursor in device pixels; this is the same position
// in the logical coordinates that widgets are moved in. The same point
// unless a screen is scaled.
QPoint logical_from_device(const QPoint &device);

} // namespace screens
