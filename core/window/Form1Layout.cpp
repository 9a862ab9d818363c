#include "core/window/Form1Layout.h"

namespace zuk {

// The menu keeps its controls in tab order: the focus order is theirs.
std::vector<ControlId> FocusOrder(const Menu& menu) {
    std::vector<ControlId> order;
    order.reserve(menu.controls.size());
    for (const ControlLayout& control : menu.controls) order.push_back(control.id);
    return order;
}

ControlId NextInFocusOrder(const Menu& menu, ControlId from, bool forward) {
    const int n = static_cast<int>(menu.controls.size());
    const int at = static_cast<int>(from);
    return ControlId{forward ? (at + 1) % n : (at + n - 1) % n};
}

}  // namespace zuk
