// An icon made from a picture file that is read the first time the icon is
// drawn or measured. QIcon(fileName) decodes the whole picture at once; the
// panel makes a few dozen icons for menus and windows at start-up that
// nobody sees until a menu opens or a window is shown.
#pragma once

#include <QIcon>
#include <QString>

QIcon lazy_icon(const QString &fileName);
