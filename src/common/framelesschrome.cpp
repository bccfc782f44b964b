#include "common/framelesschrome.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace chrome {

const char kTitleActive[] = "color: rgb(255, 255, 255);background-color: rgb(10, 120, 203);";
const char kTitleInactive[] = "color: rgb(0, 0, 0);background-color: rgb(200, 200, 200);";
const char kCloseInactive[] = "border-image: url(:/image/setting/close0.png);";
const char kCloseActive[] = "border-image: url(:/image/setting/close1.png);";
const char kCloseHover[] = "border-image: url(:/image/setting/close2.png);";

void show_activation(QLabel *title, QPushButton *close, bool active)
{
    if (title)
        title->setStyleSheet(QLatin1String(active ? kTitleActive : kTitleInactive));
    if (close)
        close->setStyleSheet(QLatin1String(active ? kCloseActive : kCloseInactive));
}

void show_close_hover(QPushButton *close, bool hovered, bool windowActive)
{
    const char *face = hovered ? kCloseHover : windowActive ? kCloseActive : kCloseInactive;
    close->setStyleSheet(QLatin1String(face));
}

} // namespace chrome

WindowDragger::WindowDragger(QWidget *window) : m_window(window)
{
    window->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return release(static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

bool WindowDragger::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    m_dragging = true;
    m_lastGlobalPos = event->globalPos();
    event->accept();
    return true;
}

bool WindowDragger::move(QMouseEvent *event)
{
    if (!m_dragging)
        return false;
    m_window->move(m_window->pos() + event->globalPos() - m_lastGlobalPos);
    m_lastGlobalPos = event->globalPos();
    event->accept();
    return true;
}

bool WindowDragger::release(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return false;
    m_dragging = false;
    event->accept();
    return true;
}
