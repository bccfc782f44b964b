// Moving the panel's frameless windows with the mouse: the tool windows
// (settings, custom key, lexicon toolbox, user word, backup) by their body,
// the candidate window and the toolbar by any part of them, the keyboard by
// the background between its keys.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMouseEvent;
class QWidget;

// A drag starts with the left button pressed on the window's grip and ends
// when that button is released; the window says where it goes for the
// place the pointer has carried it to (its placement). The dragger watches
// the grip's mouse events through an event filter, so the windows need no
// mouse handlers of their own.
class WindowDragger : public QObject
{
public:
    enum class Grip
    {
        // The window's body, and any child that leaves the mouse to it. The
        // drag takes the press, its moves and its release, so nothing below
        // ever sees them as a click.
        Body,
        // Any child widget of the window, buttons and cells included. Each
        // keeps its press and its click; only the release that ends a drag
        // that moved is taken, so a drag is never a click, and a button
        // pressed where the drag began is no longer drawn down.
        Children,
        // As Children, and the moves of a drag are taken too while the left
        // button is held: the child under the press does not follow the
        // pointer during the drag (a button stays drawn down until the drop).
        ChildrenAndMoves,
    };

    // Where the place handed to the placement starts from.
    enum class Origin
    {
        // Where the window is now: each step of the pointer carries it on
        // from there.
        Window,
        // Where the window was at the press: the place is that plus the
        // pointer's whole travel, so a placement that holds the window back
        // at an edge loses none of the pointer's travel, and the window
        // comes back under the pointer once it returns.
        Press,
    };

    // Puts the window at the carried place (in its parent's coordinates, as
    // QWidget::move()).
    using Placement = std::function<void(const QPoint &carried)>;

    // Grip::Children and ChildrenAndMoves watch the children the window
    // has now: make the dragger once the window's form is built. Without a
    // placement the window is moved to the carried place.
    explicit WindowDragger(QWidget *window, Grip grip = Grip::Body, Placement placement = {},
                           Origin origin = Origin::Window);

    bool dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(QMouseEvent *event);
    bool move(QMouseEvent *event);
    bool release(QObject *watched, QMouseEvent *event);

    QWidget *m_window;
    Grip m_grip;
    Placement m_placement;
    Origin m_origin;
    bool m_dragging = false;
    bool m_moved = false; // the pointer moved since the press
    QPoint m_lastGlobalPos;
    QPoint m_carried;
};
