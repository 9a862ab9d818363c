/*
 * Opens a process, waits for it and only then reads its status, since ExitStatus answers for a
 * process that Wait saw end.
 */
#include "core/wrappers/ProcessWait.h"

namespace zuk {

std::optional<int> WaitForProcess(ProcessOps& processes, std::int32_t processId) {
    const ProcessHandle process = processes.Open(processId);
    if (process == 0) return std::nullopt;
    struct Closer {
        ProcessOps& ops;
        ProcessHandle handle;
        ~Closer() { ops.Close(handle); }
    } closer{processes, process};
    if (!processes.Wait(process)) return std::nullopt;
    return processes.ExitStatus(process);
}

}  // namespace zuk
