// The symbol tables of the on-screen keyboard's thirteen fixed layouts
// (layout 0, the PC keyboard, and the twelve symbol layouts).
#pragma once

#include <QString>
#include <array>

namespace vklayout {

constexpr int kFixedLayoutCount = 13; // layouts 0 to 12
constexpr int kRows = 47;             // one row per symbol key id

struct KeySymbols
{
    QString normal; // empty: the key has no symbol
    QString shift;
};

using LayoutTable = std::array<KeySymbols, kRows>;

// The table of a fixed layout, by symbol key id. `layout` must be 0 to 12.
const LayoutTable &fixed_layout(int layout);

} // namespace vklayout
