// The main window's geometry rules over the menu's tables (core/menu/Menu.h):
// twips to pixels, and where the focus goes. Each toolkit builds its window
// from the menu with these.
#pragma once

#include <vector>

#include "core/menu/Menu.h"

namespace zuk {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a length or position in twips at the given resolution (15 twips
// a pixel at 96 dpi), rounded to the nearest pixel, halves away from zero, so
// that a rectangle whose edges are converted one by one keeps its physical
// size within a pixel at every resolution.
constexpr int TwipsToPixels(int twips, int dpi = 96) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    const long long half = kTwipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch : -((-scaled + half) / kTwipsPerInch));
}

// The controls in tab order: where the focus goes on Tab.
std::vector<ControlId> FocusOrder(const Menu& menu);

// The control that Tab (forward) or Shift+Tab (backward) moves the focus to;
// the order wraps round at both ends.
ControlId NextInFocusOrder(const Menu& menu, ControlId from, bool forward);

}  // namespace zuk
