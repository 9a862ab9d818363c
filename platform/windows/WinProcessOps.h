// Waits for a process through a handle opened with SYNCHRONIZE access only.
#pragma once

#include "winwrappers/ProcessOps.h"

namespace zuk {

class WinProcessOps : public ProcessOps {
public:
    ProcessHandle Open(std::int32_t processId) override;
    bool Wait(ProcessHandle process) override;
    void Close(ProcessHandle process) override;
};

}  // namespace zuk
