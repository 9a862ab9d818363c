#include "bench/harness/Form1Geometry.h"

#include <stdexcept>
#include <string>

#include "core/menu/BuiltInMenu.h"
#include "core/window/Form1Layout.h"

namespace zuk::bench {

ScreenPoint ButtonCentre(XConnection& x, Window form1, std::string_view name) {
    for (const ControlLayout& control : BuiltInMenu().controls) {
        if (control.name != name || control.kind != ControlKind::PushButton) continue;
        ScreenPoint origin;
        x.OriginOf(form1, origin.x, origin.y);
        return {origin.x + TwipsToPixels(control.left + control.width / 2),
                origin.y + TwipsToPixels(control.top + control.height / 2)};
    }
    throw std::invalid_argument("the window has no button named " + std::string(name));
}

}  // namespace zuk::bench
