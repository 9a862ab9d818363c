#include "platform/linux/posix/PidfdProcessOps.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/posix/LastStartedProcess.h"
#include "platform/linux/posix/UniqueFd.h"

namespace zuk {

namespace {

// Descriptor 0 is a valid fd, while a handle of 0 means "none": shift by one.
ProcessHandle HandleFromFd(int fd) { return static_cast<ProcessHandle>(fd) + 1; }
int FdFromHandle(ProcessHandle process) { return static_cast<int>(process - 1); }

}  // namespace

int PidfdProcessOps::DescriptorOf(ProcessHandle process) { return FdFromHandle(process); }

ProcessHandle PidfdProcessOps::Open(std::int32_t processId) {
    // The program started last is held since its start: its ID may already
    // belong to another process, the held descriptor cannot.
    UniqueFd descriptor = TakeLastStarted(processId);
    if (!descriptor) descriptor = OpenProcessDescriptor(processId);
    // Gone, not permitted, or no pidfd support: nothing to wait for.
    if (!descriptor) return 0;
    return HandleFromFd(descriptor.Release());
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
