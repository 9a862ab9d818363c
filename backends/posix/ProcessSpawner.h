// Starts a program directly, with no shell between: every argument reaches
// it exactly as given, whatever characters it holds.
#pragma once

#include <cstdint>

#include "backends/posix/ProgramResolver.h"

namespace zuk {

// Starts the plan's file with its argument vector in a session of its own,
// with standard input from /dev/null and the launcher's environment, and
// returns the new process's ID at once. The child is reaped in the
// background when it ends. Throws PlatformError naming the file and the
// system's reason when it cannot be started.
std::int32_t SpawnProcess(const LaunchPlan& plan);

}  // namespace zuk
