/*
 * Copies the frame settings from Settings' static getters into a FrameLook, one field per getter;
 * gradient, image and plain background are all filled whichever flags are set.
 */
#include "settings/framelook.h"

#include "settings/settings.h"

FrameLook frame_look_from_settings()
{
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
