// What the launcher needs of the window toolkit once the window is up:
// switching a button's enabled state and the handle that owns the folder dialog.
// Creating the window from the menu is each toolkit's own business.
#pragma once

#include <cstdint>

#include "core/menu/Menu.h"

namespace zuk {

class WindowOps {
public:
    virtual ~WindowOps() = default;

    // Throws PlatformError when the toolkit refuses the change.
    virtual void SetButtonEnabled(ControlId button, bool enabled) = 0;

    // 32-bit handle of the main window as the folder dialog takes its owner.
    // 0 where the system's dialog finds its owner otherwise: the Qt folder
    // dialog is handed the owner widget itself.
    virtual std::uint32_t WindowHandle() const { return 0; }
};

}  // namespace zuk
