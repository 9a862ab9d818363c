#include "platform/windows/WinProcessOps.h"

#include <windows.h>

namespace zuk {

ProcessHandle WinProcessOps::Open(std::int32_t processId) {
    // Waiting is all the handle is for: asking no more than SYNCHRONIZE keeps
    // the open from being refused over rights that are never used.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    return reinterpret_cast<ProcessHandle>(process);
}

bool WinProcessOps::Wait(ProcessHandle process) {
    return WaitForSingleObject(reinterpret_cast<HANDLE>(process), INFINITE) != WAIT_FAILED;
}

void WinProcessOps::Close(ProcessHandle process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

}  // namespace zuk
