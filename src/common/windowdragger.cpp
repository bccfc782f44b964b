/*
 * Filters mouse events on the window itself (Body) or on the children it has at construction. A
 * left press, its moves and its release become calls to the placement with a carried position.
 * press records the start, move adds each pointer step to the window's current position or to the
 * accumulated one, and release ends the drag. The grip decides what is swallowed: Body takes all
 * three events, Children only a release after movement, and ChildrenAndMoves the moves as well.
 */
#include "common/windowdragger.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

WindowDragger::WindowDragger(QWidget *window, Grip grip, Placement placement, Origin origin)
    : QObject(window), m_window(window), m_grip(grip), m_placement(std::move(placement)),
      m_origin(origin)
{
    if (!m_placement)
        m_placement = [window](const QPoint &carried) { window->move(carried); };
    if (grip == Grip::Body) {
        window->installEventFilter(this);
    } else {
        for (QWidget *child : window->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (m_grip == Grip::Body && watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return release(watched, static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

bool WindowDragger::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    m_dragging = true;
    m_moved = false;
    m_lastGlobalPos = event->globalPos();
    m_carried = m_window->pos();
    if (m_grip != Grip::Body)
        return false;
    event->accept();
    return true;
}

bool WindowDragger::move(QMouseEvent *event)
{
    if (!m_dragging)
        return false;
    // For ChildrenAndMoves, a move without the left button held is neither applied nor taken.
    if (m_grip == Grip::ChildrenAndMoves && !(event->buttons() & Qt::LeftButton))
        return false;
    const QPoint step = event->globalPos() - m_lastGlobalPos;
    if (!step.isNull()) {
        m_lastGlobalPos = event->globalPos();
        // Example with Origin::Press: pressed with the window at (100,100), two steps of (5,0)
        // carry it to (110,100) even when the placement kept the window at 100.
        m_carried = (m_origin == Origin::Window ? m_window->pos() : m_carried) + step;
        m_moved = true;
        m_placement(m_carried);
    }
    if (m_grip == Grip::Children)
        return false;
    event->accept();
    return true;
}

bool WindowDragger::release(QObject *watched, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return false;
    m_dragging = false;
    const bool moved = m_moved;
    m_moved = false;
    // A release with no movement reaches the child, so the press and release still make a click.
    if (m_grip != Grip::Body && !moved)
        return false;
    // The button never sees this release, which would have let it up.
    if (auto *button = qobject_cast<QAbstractButton *>(watched))
        button->setDown(false);
    event->accept();
    return true;
}
