// Waits for a process through a process file descriptor (pidfd_open + poll).
#pragma once

#include "winwrappers/ProcessOps.h"

namespace zuk {

class PidfdProcessOps : public ProcessOps {
public:
    ProcessHandle Open(std::int32_t processId) override;
    bool Wait(ProcessHandle process) override;
    void Close(ProcessHandle process) override;
};

}  // namespace zuk
