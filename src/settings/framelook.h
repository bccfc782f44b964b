// The candidate window's frame as the settings store holds it now (the skin
// "default"), for the window and for the settings window's preview.
#pragma once

#include "skin/framestyle.h"

FrameLook frame_look_from_settings();
