/*
 * Looks up controls and works out Tab movement from the constant layout table, sorting a copy
 * afresh for each request.
 */
#include "core/window/Form1Layout.h"

#include <algorithm>
#include <stdexcept>

namespace zuk {

const ControlLayout& LayoutOf(ControlId id) {
    const auto it = std::find_if(kControls.begin(), kControls.end(), [id](const ControlLayout& c) { return c.id == id; });
    if (it == kControls.end()) throw std::logic_error("control missing from the layout table");
    return *it;
}

PerControl<ControlId> FocusOrder() {
    PerControl<ControlLayout> byTab = kControls;
    std::sort(byTab.begin(), byTab.end(), [](const auto& a, const auto& b) { return a.tabIndex < b.tabIndex; });
    PerControl<ControlId> order{};
    std::transform(byTab.begin(), byTab.end(), order.begin(), [](const auto& c) { return c.id; });
    return order;
}

ControlId NextInFocusOrder(ControlId from, bool forward) {
    const auto order = FocusOrder();
    const auto pos = static_cast<std::size_t>(std::find(order.begin(), order.end(), from) - order.begin());
    const std::size_t n = order.size();
    // Adding n before taking 1 keeps the unsigned position from passing below zero: with 8
    // controls, backward from 0 gives (0 + 8 - 1) % 8 = 7.
    return order[forward ? (pos + 1) % n : (pos + n - 1) % n];
}

}  // namespace zuk
