// Waits for a process through a process file descriptor (pidfd_open + poll);
// the exit status of a program that the launcher started comes from its
// reaper (ChildReaper.h).
#pragma once

#include <sys/types.h>

#include <map>

#include "core/wrappers/ProcessOps.h"

namespace zuk {

class PosixProcessOps : public ProcessOps {
public:
    ProcessHandle Open(std::int32_t processId) override;
    bool Wait(ProcessHandle process) override;
    std::optional<int> ExitStatus(ProcessHandle process) override;
    void Close(ProcessHandle process) override;

protected:
    // The descriptor behind a handle that Open gave.
    static int DescriptorOf(ProcessHandle process);

private:
    std::map<ProcessHandle, pid_t> opened_;  // the process ID that each open handle was opened for
};

}  // namespace zuk
