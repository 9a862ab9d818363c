// Keeps started programs from lingering as zombies without giving up their
// process IDs too early, and keeps how each one ended for whoever waits on it.
#pragma once

#include <sys/types.h>

#include <optional>

namespace zuk {

// Collects the exit status of one child once it has ended, in the background.
void ReapWhenEnded(pid_t child);

// The exit status of a child handed to ReapWhenEnded that has ended (its exit
// code, or 128 plus the signal that ended it), once the reaper has collected
// it; asked for once. Nothing for a process that is not such a child, or
// that is not collected within a few seconds.
std::optional<int> CollectedStatus(pid_t child);

}  // namespace zuk
