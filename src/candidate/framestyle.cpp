/*
 * Reads the candidate frame's looks from the settings into a FrameLook and turns a FrameLook into
 * a Qt style sheet. The sheet is scoped to one object name and holds the border and one kind of
 * background.
 */
#include "candidate/framestyle.h"

#include "common/csscolor.h"
#include "settings/settings.h"

FrameLook frame_look_from_settings()
{
    // A snapshot of the settings at call time; a caller may still override single fields before
    // using it.
    FrameLook look;
    look.radius = Settings::get_radius();
    look.border = Settings::get_border_color();
    look.useGradient = Settings::get_use_gradient_color_flg();
    look.gradientTop = Settings::get_gradient_color0();
    look.gradientBottom = Settings::get_gradient_color1();
    look.useImage = Settings::get_use_bg_image_flg();
    look.tiled = Settings::get_bg_image_tiled_flg();
    look.image = Settings::get_bg_image();
    look.background = Settings::get_bg_color();
    return look;
}

QString candidate_frame_style(const QString &objectName, const FrameLook &look)
{
    QString background;
    // A gradient takes precedence over a picture, and a picture over the plain colour.
    if (look.useGradient) {
        background = QStringLiteral("background-color:qlineargradient(spread:pad,x1:0, y1:0, x2:0, "
                                    "y2:1,stop:0 %1,stop:1 %2);")
                         .arg(css_rgb(look.gradientTop), css_rgb(look.gradientBottom));
    } else if (look.useImage) {
        // A tiled picture repeats as a background image; otherwise border-image stretches it over
        // the whole frame.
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
