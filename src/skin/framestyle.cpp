/*
 * Builds one Qt style sheet rule for a frame, selected by its object name: a one-pixel solid
 * border with the look's radius and colour, plus one background taken from the gradient, the
 * picture or the plain colour.
 */
#include "skin/framestyle.h"

#include "common/csscolor.h"

QString candidate_frame_style(const QString &objectName, const FrameLook &look)
{
    QString background;
    if (look.useGradient) {
        background = QStringLiteral("background-color:qlineargradient(spread:pad,x1:0, y1:0, x2:0, "
                                    "y2:1,stop:0 %1,stop:1 %2);")
                         .arg(css_rgb(look.gradientTop), css_rgb(look.gradientBottom));
    } else if (look.useImage) {
        // A border-image stretches the picture over the whole frame, while a background-image
        // repeats it at its natural size.
        background = QStringLiteral("%1:url(%2);")
                         .arg(look.tiled ? QStringLiteral("background-image")
                                         : QStringLiteral("border-image"),
                              look.image);
    } else {
        background = QStringLiteral("background-color:%1;").arg(css_rgb(look.background));
    }
    // One pass over the template: a picture path may hold "%1" itself.
    return QStringLiteral("#%1{border-width:1px;border-style:solid;border-radius:%2px;"
                          "border-color:%3;%4}")
        .arg(objectName, QString::number(look.radius), css_rgb(look.border), background);
}
