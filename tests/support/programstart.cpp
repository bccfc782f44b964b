// Linked into every test program (see tarnel_add_test): runs before its
// main(), so a test's windows come up the way the panel's do, whether the
// program uses QTEST_MAIN or a main() of its own.
#include "common/hidpi.h"
#include "common/xcbgl.h"
#include "common/xftdpi.h"

namespace {

[[maybe_unused]] const bool g_glSwitchedOff = xcbgl::switch_off_unless_chosen();
[[maybe_unused]] const bool g_highDpiSet = (set_high_dpi_attributes(display_sets_xft_dpi()), true);

} // namespace
