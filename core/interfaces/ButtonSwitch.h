// Switching a button of the main window on and off: what the button guard
// needs of the window. The window Form1 carries it out over its toolkit.
#pragma once

#include "core/interfaces/WindowOps.h"

namespace zuk {

class ButtonSwitch {
public:
    virtual ~ButtonSwitch() = default;

    // Each throws PlatformError when the toolkit refuses the change.
    virtual void disableButton(ControlId button) = 0;
    virtual void EnableButton(ControlId button) = 0;
};

}  // namespace zuk
