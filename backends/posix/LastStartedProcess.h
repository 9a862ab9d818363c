// The launcher's hold on the program it started last. A process ID alone
// names whatever process holds it at the moment of asking: once a child has
// ended and been collected, the system may give its ID to another process.
// A process file descriptor opened right after the start, before the child
// can be collected, keeps naming that child for good.
#pragma once

#include <sys/types.h>

#include "libs/posix/UniqueFd.h"

namespace zuk {

// Keeps process's descriptor in place of the one kept before. A child whose
// descriptor could not be opened (fd not set) leaves nothing kept.
void KeepLastStarted(pid_t process, UniqueFd descriptor);

// A new descriptor for the same process when processId is the one kept; the
// kept one is given up then, since the caller now holds its own. An empty
// UniqueFd for any other ID.
UniqueFd TakeLastStarted(pid_t processId);

// A process file descriptor for processId, or an empty one when the system
// knows no such process (or offers no such descriptors).
UniqueFd OpenProcessDescriptor(pid_t processId);

}  // namespace zuk
