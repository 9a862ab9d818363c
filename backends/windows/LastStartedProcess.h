// The launcher's hold on the program it started last. A process ID alone
// names whatever process holds it at the moment of asking: once a program
// has ended and its last handle is closed, the system may give its ID to
// another process. The handle from the program's creation, kept open, keeps
// naming that program for good.
#pragma once

#include <windows.h>

#include "libs/windows/WinHandles.h"

namespace zuk {

// Keeps process's handle in place of the one kept before.
void KeepLastStarted(DWORD processId, KernelHandle process);

// A new handle to the same process, with the rights to wait for it and read
// its exit code only, when processId is the one kept; the kept handle is
// given up then, since the caller now holds its own. An empty handle for any
// other ID.
KernelHandle TakeLastStarted(DWORD processId);

}  // namespace zuk
