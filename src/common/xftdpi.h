// Whether the desktop chose a scale: the Xft.dpi resource that desktops set
// on the X display's root window (GNOME, MATE, KDE and Xfce all do). Read
// before the application object exists, to tell Qt how to round (see
// set_high_dpi_attributes() in common/hidpi.h). An X11 adapter: it opens a
// connection of its own to the display named by DISPLAY, and says false when
// there is none.
#pragma once

bool display_sets_xft_dpi();
