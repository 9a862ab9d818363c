// Keeps started programs from lingering as zombies without giving up their
// process IDs too early.
#pragma once

#include <sys/types.h>

namespace zuk {

// Collects the exit status of one child once it has ended, in the background.
void ReapWhenEnded(pid_t child);

}  // namespace zuk
