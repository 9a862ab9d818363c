// Waits for a process through a process file descriptor (pidfd_open + poll).
#pragma once

#include "winwrappers/ProcessOps.h"

namespace zuk {

class PidfdProcessOps : public ProcessOps {
public:
    ProcessHandle Open(std::int32_t processId) override;
    bool Wait(ProcessHandle process) override;
    void Close(ProcessHandle process) override;

protected:
    // The descriptor behind a handle that Open gave.
    static int DescriptorOf(ProcessHandle process);
};

}  // namespace zuk
