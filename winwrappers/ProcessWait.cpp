/*
 * Waits on a process, given its id, through the caller's ProcessOps.
 */
#include "winwrappers/ProcessWait.h"

namespace zuk {

void WaitForProcess(ProcessOps& processes, std::int32_t processId) {
    const ProcessHandle process = processes.Open(processId);
    if (process == 0) return;
    // Closes the handle even if Wait throws; created after the zero check, so Close never gets 0.
    struct Closer {
        ProcessOps& ops;
        ProcessHandle handle;
        ~Closer() { ops.Close(handle); }
    } closer{processes, process};
    (void)processes.Wait(process);  // a failed wait is not reported
}

}  // namespace zuk
