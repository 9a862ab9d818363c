#pragma once

#include <cstdint>
#include <optional>

#include "core/wrappers/ProcessOps.h"

namespace zuk {

// Blocks, with no time limit, until the process has ended, and hands back
// its exit status; returns at once with nothing when it cannot be opened, and
// nothing when the wait failed or the status cannot be told. The reference
// is always closed.
std::optional<int> WaitForProcess(ProcessOps& processes, std::int32_t processId);

// The wait as an action asks for it: the window Form1 carries it out over
// the process operations it was given.
class ProcessWaiter {
public:
    virtual ~ProcessWaiter() = default;
    virtual std::optional<int> WaitForProcess(std::int32_t processId) = 0;
};

}  // namespace zuk
