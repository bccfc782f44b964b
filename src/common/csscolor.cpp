/*
 * Spells a colour as "rgb(r,g,b)" with alpha dropped, for example "rgb(10,120,203)".
 */
#include "common/csscolor.h"

QString css_rgb(const QColor &color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}
