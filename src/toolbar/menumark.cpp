/*
 * Marks a list entry by giving its action a tick icon and every other action an empty icon; the
 * row is the action's position in the list passed in.
 */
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

int mark_chosen_row(const QList<QAction *> &actions, QAction *chosen)
{
    const int row = actions.indexOf(chosen);
    if (row >= 0)
        mark_menu_row(actions, row);
    return row;
}
