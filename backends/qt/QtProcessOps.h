// The process wait of the launcher's window on Linux: the window goes on
// living while the launcher waits for a program it started. It repaints,
// shows the busy pointer and answers the desktop's pings, and takes no input
// until the program has ended.
#pragma once

#include <utility>

#include "backends/posix/PosixProcessOps.h"
#include "backends/qt/IdleSteps.h"

namespace zuk {

class QtProcessOps : public PosixProcessOps {
public:
    // idleWork goes on in steps while a wait has nothing else to do.
    explicit QtProcessOps(IdleWork idleWork = {}) : idleWork_(std::move(idleWork)) {}

    // Returns only once the process has ended, as the plain wait does. With
    // no application object (no event loop to run) it is the plain wait.
    bool Wait(ProcessHandle process) override;

private:
    IdleWork idleWork_;
};

}  // namespace zuk
