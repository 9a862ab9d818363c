#pragma once

#include <cstdint>

#include "winwrappers/ProcessOps.h"

namespace zuk {

// Blocks, with no time limit, until the process has ended; returns at once
// and silently when it cannot be opened. The reference is always closed.
void WaitForProcess(ProcessOps& processes, std::int32_t processId);

}  // namespace zuk
