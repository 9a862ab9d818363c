#include "backends/posix/LastStartedProcess.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <utility>

namespace zuk {

namespace {

// Only the window's thread starts and waits; the lock keeps the record sound
// should a test or a later caller do so from elsewhere.
std::mutex recordLock;
pid_t keptProcess = 0;
UniqueFd keptDescriptor;

}  // namespace

void KeepLastStarted(pid_t process, UniqueFd descriptor) {
    const std::lock_guard<std::mutex> hold(recordLock);
    keptProcess = descriptor ? process : 0;
    keptDescriptor = std::move(descriptor);
}

UniqueFd TakeLastStarted(pid_t processId) {
    const std::lock_guard<std::mutex> hold(recordLock);
    if (processId <= 0 || processId != keptProcess || !keptDescriptor) return UniqueFd();
    UniqueFd copy(::fcntl(keptDescriptor.Get(), F_DUPFD_CLOEXEC, 0));
    keptProcess = 0;
    keptDescriptor = UniqueFd();
    return copy;
}

UniqueFd OpenProcessDescriptor(pid_t processId) {
    // pidfd_open has no meaning for 0 or negative IDs (process groups elsewhere).
    if (processId <= 0) return UniqueFd();
    // Called directly: older C libraries have no wrapper for it. The
    // descriptor is closed on exec by itself.
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, processId, 0u)));
}

}  // namespace zuk
