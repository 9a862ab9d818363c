#include "backends/windows/WinProcessOps.h"

#include <windows.h>

#include "backends/windows/LastStartedProcess.h"
#include "backends/windows/LiveWindowWait.h"

namespace zuk {

ProcessHandle WinProcessOps::Open(std::int32_t processId) {
    // The program started last is held since its start: its ID may already
    // belong to another process, the held handle cannot.
    if (KernelHandle kept = TakeLastStarted(static_cast<DWORD>(processId)))
        return reinterpret_cast<ProcessHandle>(kept.Release());
    // Waiting and the exit status are all the handle is for: asking no more
    // keeps the open from being refused over rights that are never used. A
    // system without the limited query right (before Vista) still gets the wait.
    const DWORD id = static_cast<DWORD>(processId);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) process = OpenProcess(SYNCHRONIZE, FALSE, id);
    return reinterpret_cast<ProcessHandle>(process);
}

bool WinProcessOps::Wait(ProcessHandle process) {
    const HANDLE handle = reinterpret_cast<HANDLE>(process);
    if (window_ == nullptr) return WaitForSingleObject(handle, INFINITE) != WAIT_FAILED;
    return WaitKeepingWindowAlive(handle, window_);
}

std::optional<int> WinProcessOps::ExitStatus(ProcessHandle process) {
    DWORD code = 0;
    if (!GetExitCodeProcess(reinterpret_cast<HANDLE>(process), &code) || code == STILL_ACTIVE) return std::nullopt;
    return static_cast<int>(code);
}

void WinProcessOps::Close(ProcessHandle process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

}  // namespace zuk
