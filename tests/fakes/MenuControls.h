// The controls of the menu built into the tests (the Zukora medium's, as the
// launchers of this build carry it), found by their names.
#pragma once

#include <string_view>

#include "core/menu/BuiltInMenu.h"

namespace zuk::test {

inline ControlId Id(std::string_view name) { return BuiltInMenu().Named(name); }

}  // namespace zuk::test
