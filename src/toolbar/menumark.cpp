#include "toolbar/menumark.h"

#include "common/lazyicon.h"

#include <QAction>

void show_menu_mark(QAction *action, bool marked)
{
    action->setIcon(marked ? lazy_icon(QStringLiteral(":/image/toolbar/checked.png")) : QIcon());
}

void mark_menu_row(const QList<QAction *> &actions, int row)
{
    for (int i = 0; i < actions.size(); ++i)
        show_menu_mark(actions.at(i), i == row);
}
