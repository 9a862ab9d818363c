// The process wait of the launcher's window on Linux: the window goes on
// living while the launcher waits for a program it started. It repaints,
// shows the busy pointer and answers the desktop's pings, and takes no input
// until the program has ended.
#pragma once

#include "platform/linux/posix/PidfdProcessOps.h"

namespace zuk {

class EventLoopProcessOps : public PidfdProcessOps {
public:
    // Returns only once the process has ended, as the plain wait does. With
    // no application object (no event loop to run) it is the plain wait.
    bool Wait(ProcessHandle process) override;
};

}  // namespace zuk
