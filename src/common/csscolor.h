// Colours in the panel's style sheets are written "rgb(r,g,b)", decimal 0 to
// 255 and without spaces: the sheets are compared as text to skip needless
// re-polishing, so every window has to spell a colour the same way.
#pragma once

#include <QColor>
#include <QString>

QString css_rgb(const QColor &color);
