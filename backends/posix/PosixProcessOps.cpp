#include "backends/posix/PosixProcessOps.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "backends/posix/ChildReaper.h"
#include "backends/posix/LastStartedProcess.h"
#include "libs/posix/UniqueFd.h"

namespace zuk {

namespace {

// Descriptor 0 is a valid fd, while a handle of 0 means "none": shift by one.
ProcessHandle HandleFromFd(int fd) { return static_cast<ProcessHandle>(fd) + 1; }
int FdFromHandle(ProcessHandle process) { return static_cast<int>(process - 1); }

}  // namespace

int PosixProcessOps::DescriptorOf(ProcessHandle process) { return FdFromHandle(process); }

ProcessHandle PosixProcessOps::Open(std::int32_t processId) {
    // The program started last is held since its start: its ID may already
    // belong to another process, the held descriptor cannot.
    UniqueFd descriptor = TakeLastStarted(processId);
    if (!descriptor) descriptor = OpenProcessDescriptor(processId);
    // Gone, not permitted, or no pidfd support: nothing to wait for.
    if (!descriptor) return 0;
    const ProcessHandle handle = HandleFromFd(descriptor.Release());
    opened_[handle] = processId;
    return handle;
}

bool PosixProcessOps::Wait(ProcessHandle process) {
    if (process == 0) return false;
    pollfd entry{FdFromHandle(process), POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, -1);
        if (ready > 0) return (entry.revents & POLLNVAL) == 0;
        if (ready < 0 && errno != EINTR) return false;
    }
}

std::optional<int> PosixProcessOps::ExitStatus(ProcessHandle process) {
    const auto it = opened_.find(process);
    if (it == opened_.end()) return std::nullopt;
    return CollectedStatus(it->second);
}

void PosixProcessOps::Close(ProcessHandle process) {
    if (process == 0) return;
    opened_.erase(process);
    ::close(FdFromHandle(process));
}

}  // namespace zuk
