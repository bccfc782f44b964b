// The title bar and dragging shared by the panel's frameless tool windows
// (settings, custom key, lexicon toolbox, user word, backup). They draw their
// own title label and close button, so they must also show activation and
// hover themselves, and let the user move them by the body of the window.
#pragma once

#include <QObject>
#include <QPoint>

class QLabel;
class QMouseEvent;
class QPushButton;
class QWidget;

namespace chrome {

// Style sheets of the title label and of the close button's three faces.
extern const char kTitleActive[];
extern const char kTitleInactive[];
extern const char kCloseInactive[];
extern const char kCloseActive[];
extern const char kCloseHover[];

// Shows whether the window is active on its title label and close button;
// either may be null for windows that have only one of them.
void show_activation(QLabel *title, QPushButton *close, bool active);

// The close button's face as the pointer enters or leaves it.
void show_close_hover(QPushButton *close, bool hovered, bool windowActive);

} // namespace chrome

// Moves a frameless window while the left button is held on it, by the body
// of the window or any child that leaves the mouse to it. It watches the
// window's own mouse events (an event filter), so the windows need no
// handlers of their own. The release that ends a drag is taken too, so it
// never reaches what lies below as a click.
class WindowDragger : public QObject
{
public:
    explicit WindowDragger(QWidget *window);
    bool dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(QMouseEvent *event);
    bool move(QMouseEvent *event);
    bool release(QMouseEvent *event);

    QWidget *m_window;
    bool m_dragging = false;
    QPoint m_lastGlobalPos;
};
