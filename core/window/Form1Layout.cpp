#include "core/window/Form1Layout.h"

#include <algorithm>

namespace zuk {

std::vector<ControlId> FocusOrder(const Menu& menu) {
    std::vector<ControlLayout> byTab = menu.controls;
    std::stable_sort(byTab.begin(), byTab.end(), [](const auto& a, const auto& b) { return a.tabIndex < b.tabIndex; });
    std::vector<ControlId> order;
    std::transform(byTab.begin(), byTab.end(), std::back_inserter(order), [](const auto& c) { return c.id; });
    return order;
}

ControlId NextInFocusOrder(const Menu& menu, ControlId from, bool forward) {
    const auto order = FocusOrder(menu);
    const auto pos = static_cast<std::size_t>(std::find(order.begin(), order.end(), from) - order.begin());
    const std::size_t n = order.size();
    return order[forward ? (pos + 1) % n : (pos + n - 1) % n];
}

}  // namespace zuk
