// Where the panel's floating windows go, as arithmetic on rectangles: which
// monitor a window belongs to, and where inside that monitor it is placed.
// Nothing here asks Qt about screens; the caller hands in the monitors'
// rectangles (see common/screens.h), so every rule is checked on any
// layout of monitors without one.
//
// Rectangles are the monitors' available areas in the logical coordinates
// widgets use. A monitor rectangle that is empty stands for "no screen
// known": every placement below then returns its unconstrained position.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// The monitor a point belongs to, as an index into `monitors`: the first one
// that holds the point; for a point in none of them (the gap beside a
// shorter monitor, a position from a peer that is off every screen) the
// nearest one, by the distance from the point to the rectangle. Ties go to
// the earlier monitor, so a caller that lists the primary first prefers it.
// -1 when the list is empty.
int pick_monitor(const QPoint &point, const QVector<QRect> &monitors);

// One screen as seen in two coordinate systems: fcitx reports the text
// cursor in device pixels, widgets are placed in logical ones.
struct ScreenScale
{
    QRect device;
    QRect logical;
    qreal ratio = 1.0; // device pixels per logical pixel
};

// A device-pixel position in logical coordinates, converted by the screen
// that holds it (or the nearest one, as pick_monitor()). Unchanged when no
// screen is given.
QPoint device_to_logical(const QPoint &device, const QVector<ScreenScale> &screens);

// The candidate window's top-left for the text cursor. spotH < 0: a spot from
// UpdateSpotLocation, a point at the cursor's foot: below it by 10, or, when
// the window would reach past the monitor's bottom, above it by the window's
// height and 30. spotH >= 0: a cursor rectangle from SetSpotLocation with
// that height: below its foot by 10, or above its top by the height and 10.
// Against the right edge the window moves left to end there.
// The window also stays inside on the other edges: never left of the
// monitor's left edge (unless it is wider than the monitor: then it ends at
// the right edge, where the caret is), never above its top (with no room
// above the cursor either, the whole window shows at the top edge, over the
// cursor), and a spot below the monitor (in a gap) lifts it inside.
QPoint candidate_window_pos(const QPoint &spot, int spotH, const QSize &win, const QRect &monitor);

// After the candidate window changed its size: pulled left to end at the
// monitor's right edge, and when its bottom is past the monitor's, lifted
// by 30, or further when 30 is not enough; never above the monitor, nor left
// of it unless it is wider.
QPoint keep_candidate_inside(const QPoint &pos, const QSize &win, const QRect &monitor);

// A window dragged to pos stays fully on its monitor: stopped at the left and
// top edges, pulled back from the right and bottom ones.
QPoint keep_inside(const QPoint &pos, const QSize &size, const QRect &monitor);

// A menu opened at the pointer: at the pointer, but to the left of it when it
// would reach past the monitor's right edge (a menu ending exactly at the
// edge stays), and above it when it would reach past the bottom.
QPoint popup_pos(const QPoint &pointer, const QSize &size, const QRect &monitor);

// A tip near the pointer: `gap` pixels right of and below it; against the
// right edge when it would reach past it; above the pointer, by the same gap,
// when it would reach past the bottom and there is room above.
QPoint tip_pos(const QPoint &pointer, const QSize &size, const QRect &monitor, int gap);
