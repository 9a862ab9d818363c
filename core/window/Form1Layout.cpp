#include "core/window/Form1Layout.h"

#include <algorithm>

namespace zuk {

// The menu keeps its controls in tab order: the focus order is theirs.
std::vector<ControlId> FocusOrder(const Menu& menu) {
    std::vector<ControlId> order;
    order.reserve(menu.controls.size());
    for (const ControlLayout& control : menu.controls) order.push_back(control.id);
    return order;
}

ControlId NextInFocusOrder(const Menu& menu, ControlId from, bool forward) {
    const auto order = FocusOrder(menu);
    const auto pos = static_cast<std::size_t>(std::find(order.begin(), order.end(), from) - order.begin());
    const std::size_t n = order.size();
    return order[forward ? (pos + 1) % n : (pos + n - 1) % n];
}

}  // namespace zuk
