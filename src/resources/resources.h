// The compiled-in style sheets and pictures live in a static library, where
// the linker would drop their registration unless something calls it.
#pragma once

// Registers ":/qss/..." and ":/image/..."; safe to call more than once.
void tarnel_init_resources();
