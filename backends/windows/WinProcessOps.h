// Waits for a process and reads its exit code through a handle: the one kept
// from the program's start when it is the program started last, else one
// opened by its ID with no more rights than that.
#pragma once

#include <windows.h>

#include "core/wrappers/ProcessOps.h"

namespace zuk {

class WinProcessOps : public ProcessOps {
public:
    // Once set, a wait keeps this window painted and answering (see
    // LiveWindowWait.h); without one it blocks the thread.
    void SetWindow(HWND window) { window_ = window; }

    ProcessHandle Open(std::int32_t processId) override;
    bool Wait(ProcessHandle process) override;
    std::optional<int> ExitStatus(ProcessHandle process) override;
    void Close(ProcessHandle process) override;

private:
    HWND window_ = nullptr;
};

}  // namespace zuk
