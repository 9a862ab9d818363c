#include "platform/windows/WinProcessOps.h"

#include <windows.h>

#include "platform/windows/LastStartedProcess.h"
#include "platform/windows/LiveWindowWait.h"

namespace zuk {

ProcessHandle WinProcessOps::Open(std::int32_t processId) {
    // The program started last is held since its start: its ID may already
    // belong to another process, the held handle cannot.
    if (KernelHandle kept = TakeLastStarted(static_cast<DWORD>(processId)))
        return reinterpret_cast<ProcessHandle>(kept.release());
    // Waiting is all the handle is for: asking no more than SYNCHRONIZE keeps
    // the open from being refused over rights that are never used.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    return reinterpret_cast<ProcessHandle>(process);
}

bool WinProcessOps::Wait(ProcessHandle process) {
    const HANDLE handle = reinterpret_cast<HANDLE>(process);
    if (window_ == nullptr) return WaitForSingleObject(handle, INFINITE) != WAIT_FAILED;
    return WaitKeepingWindowAlive(handle, window_);
}

void WinProcessOps::Close(ProcessHandle process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

}  // namespace zuk
