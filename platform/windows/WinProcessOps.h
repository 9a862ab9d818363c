// Waits for a process through a handle with SYNCHRONIZE access only: the one
// kept from the program's start when it is the program started last, else
// one opened by its ID.
#pragma once

#include <windows.h>

#include "winwrappers/ProcessOps.h"

namespace zuk {

class WinProcessOps : public ProcessOps {
public:
    // Once set, a wait keeps this window painted and answering (see
    // LiveWindowWait.h); without one it blocks the thread.
    void SetWindow(HWND window) { window_ = window; }

    ProcessHandle Open(std::int32_t processId) override;
    bool Wait(ProcessHandle process) override;
    void Close(ProcessHandle process) override;

private:
    HWND window_ = nullptr;
};

}  // namespace zuk
