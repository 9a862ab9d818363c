// Waiting for a process while the launcher's window stays alive: it is
// repainted, answers what the system and other programs send it (so it is
// never marked as not responding), and shows the busy pointer; the user's
// input to it is dropped until the wait is over.
#pragma once

#include <windows.h>

namespace zuk {

// Returns when process has ended (true), or when the wait itself failed
// (false). A WM_QUIT met meanwhile is posted again for the caller's loop.
bool WaitKeepingWindowAlive(HANDLE process, HWND window);

}  // namespace zuk
