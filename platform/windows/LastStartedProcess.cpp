/*
 * Keeps the handle of one started process until it is taken by ID. A later start replaces it, and
 * taking it empties the slot.
 */
#include "platform/windows/LastStartedProcess.h"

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
    // The copy carries just the right to wait. If duplication fails the result is empty, and the
    // kept handle is closed all the same.
    if (!DuplicateHandle(self, keptHandle.get(), self, &copy, SYNCHRONIZE, FALSE, 0)) copy = nullptr;
    keptId = 0;
    keptHandle.reset();
    return KernelHandle(copy);
}

}  // namespace zuk
