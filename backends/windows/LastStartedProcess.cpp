#include "backends/windows/LastStartedProcess.h"

#include <utility>

namespace zuk {

namespace {

// Only the window's thread starts programs and waits for them.
DWORD keptId = 0;
KernelHandle keptHandle;

}  // namespace

void KeepLastStarted(DWORD processId, KernelHandle process) {
    keptId = process ? processId : 0;
    keptHandle = std::move(process);
}

KernelHandle TakeLastStarted(DWORD processId) {
    if (processId == 0 || processId != keptId || !keptHandle) return KernelHandle();
    HANDLE copy = nullptr;
    const HANDLE self = GetCurrentProcess();
    // The creation handle has every right; the copy keeps those of a wait and its exit code.
    if (!DuplicateHandle(self, keptHandle.Get(), self, &copy, SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, 0))
        copy = nullptr;
    keptId = 0;
    keptHandle.Reset();
    return KernelHandle(copy);
}

}  // namespace zuk
