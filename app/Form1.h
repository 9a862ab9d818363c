// The main window as the actions see it: its buttons' enabled state, its
// handle, the event map that routes each Click to its action, and the wait
// for a started process. Toolkit-free; a toolkit window forwards its Clicks
// here and reports whatever error comes back out.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "platform/WindowOps.h"

namespace zuk {

class ShellOps;
class ProcessOps;

class Form1 {
public:
    Form1(WindowOps& window, Platform& platform, ShellOps& shell, ProcessOps& processes)
        : window_(window), platform_(platform), shell_(shell), processes_(processes) {}

    void disableButton(ControlId button);
    void EnableButton(ControlId button);
    std::uint32_t WindowHandle() const { return window_.WindowHandle(); }

    // Runs the handler that the event map gives the control, if any. Errors
    // that the action does not trap pass on to the caller.
    void Click(ControlId control);

    // Returns once the process has ended, or at once when it cannot be
    // opened. Meanwhile the window is kept drawn and answering, but takes no
    // input, as far as the platform's process wait can do so.
    void WaitForProcess(std::int32_t processId);

    Platform& platform() { return platform_; }
    ShellOps& shell() { return shell_; }

private:
    WindowOps& window_;
    Platform& platform_;
    ShellOps& shell_;
    ProcessOps& processes_;
};

}  // namespace zuk
