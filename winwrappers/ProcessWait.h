#pragma once

#include <cstdint>

#include "winwrappers/ProcessOps.h"

namespace zuk {

// Blocks, with no time limit, until the process has ended; returns at once
// and silently when it cannot be opened. The reference is always closed.
void WaitForProcess(ProcessOps& processes, std::int32_t processId);

// The wait as an action asks for it: the window Form1 carries it out over
// the process operations it was given.
class ProcessWaiter {
public:
    virtual ~ProcessWaiter() = default;
    virtual void WaitForProcess(std::int32_t processId) = 0;
};

}  // namespace zuk
