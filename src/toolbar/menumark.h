// The mark of the chosen entry in the toolbar's, the tray's and the
// right-click menu's lists (keyboard layout, skin, lexicon): a tick picture
// as the entry's icon, not a checkable action, so that every menu draws it
// the same whatever its style sheet.
#pragma once

#include <QList>

class QAction;

void show_menu_mark(QAction *action, bool marked);

// Marks the entry at row and clears the others; -1 marks none.
void mark_menu_row(const QList<QAction *> &actions, int row);

// Marks the entry the user chose and returns its row; an action that is
// none of the entries changes nothing and gives -1.
int mark_chosen_row(const QList<QAction *> &actions, QAction *chosen);
