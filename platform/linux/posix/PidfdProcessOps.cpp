#include "platform/linux/posix/PidfdProcessOps.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace zuk {

namespace {

// Descriptor 0 is a valid fd, while a handle of 0 means "none": shift by one.
ProcessHandle HandleFromFd(int fd) { return static_cast<ProcessHandle>(fd) + 1; }
int FdFromHandle(ProcessHandle process) { return static_cast<int>(process - 1); }

}  // namespace

ProcessHandle PidfdProcessOps::Open(std::int32_t processId) {
    // pidfd_open has no meaning for 0 or negative IDs (process groups elsewhere).
    if (processId <= 0) return 0;
    // Called directly: older C libraries have no wrapper for it.
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0u);
    if (fd < 0) return 0;  // gone, not permitted, or no pidfd support: nothing to wait for
    return HandleFromFd(static_cast<int>(fd));
}

bool PidfdProcessOps::Wait(ProcessHandle process) {
    if (process == 0) return false;
    pollfd entry{FdFromHandle(process), POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, -1);
        if (ready > 0) return (entry.revents & POLLNVAL) == 0;
        if (ready < 0 && errno != EINTR) return false;
    }
}

void PidfdProcessOps::Close(ProcessHandle process) {
    if (process != 0) ::close(FdFromHandle(process));
}

}  // namespace zuk
