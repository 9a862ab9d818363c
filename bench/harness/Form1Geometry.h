// Where the launcher's buttons are on the screen, from the same menu that the
// window is built from (the Zukora medium's, built into the harness too).
#pragma once

#include <X11/Xlib.h>

#include <string_view>

#include "bench/harness/XConnection.h"

namespace zuk::bench {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The centre of the named button (cmdinstjava, cmdsimvec, ...) of the window.
ScreenPoint ButtonCentre(XConnection& x, Window form1, std::string_view name);

}  // namespace zuk::bench
