/*
 * Applies fixed style sheets to a tool window's title label and close button. Activation swaps
 * both between their active and inactive sheets, and hovering swaps the close button alone.
 */
#include "common/framelesschrome.h"

#include <QLabel>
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
    // Hover wins over activation; on leaving, the face returns to the one matching the window's
    // state.
    const char *face = hovered ? kCloseHover : windowActive ? kCloseActive : kCloseInactive;
    close->setStyleSheet(QLatin1String(face));
}

} // namespace chrome
