// The main window as the actions see it: its two public methods that switch
// a button, the event map from a control's Click to the action the menu
// gives it, and the wait for a started process. Toolkit-free; a toolkit
// window forwards its Clicks here and reports whatever error comes back out.
#pragma once

#include <cstdint>

#include "core/interfaces/ButtonSwitch.h"
#include "core/interfaces/Platform.h"
#include "core/interfaces/WindowOps.h"
#include "core/menu/Menu.h"
#include "core/wrappers/ProcessOps.h"
#include "core/wrappers/ProcessWait.h"
#include "core/wrappers/ShellOps.h"

namespace zuk {

class Form1 final : public ButtonSwitch, private ProcessWaiter {
public:
    Form1(const Menu& menu, WindowOps& window, Platform& platform, ShellOps& shell, ProcessOps& processes)
        : menu_(menu), window_(window), platform_(platform), shell_(shell), processes_(processes) {}

    void disableButton(ControlId button) override;
    void EnableButton(ControlId button) override;

    // The event map: runs the action the menu gives the control, where it
    // has one (the picture has none). Errors that the action does not trap
    // pass on to the caller.
    void Click(ControlId control);

    const Menu& menu() const { return menu_; }

private:
    // Returns once the process has ended, or at once when it cannot be
    // opened. Meanwhile the window is kept drawn and answering, but takes no
    // input, as far as the platform's process wait can do so.
    std::optional<int> WaitForProcess(std::int32_t processId) override;

    const Menu& menu_;
    WindowOps& window_;
    Platform& platform_;
    ShellOps& shell_;
    ProcessOps& processes_;
};

}  // namespace zuk
