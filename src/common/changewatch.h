// Calls back when a widget's font or style changes (its own, or one it
// inherits from a parent or the application): what a window keeps measured
// of that widget is stale from then on.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

class ChangeWatch : public QObject
{
public:
    // Owned by the watched widget.
    ChangeWatch(QWidget *watched, std::function<void()> changed)
        : QObject(watched), m_changed(std::move(changed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_changed();
        return false;
    }

private:
    std::function<void()> m_changed;
};
