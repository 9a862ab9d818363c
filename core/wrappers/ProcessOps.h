// Four operations to wait for a process by its ID and learn how it ended.
// One implementation per system; tests use a fake.
#pragma once

#include <cstdint>
#include <optional>

namespace zuk {

// A waitable reference to a process; 0 stands for none.
using ProcessHandle = std::uintptr_t;

class ProcessOps {
public:
    virtual ~ProcessOps() = default;

    // A reference that can be waited on, or 0 when the process cannot be
    // opened (gone, ID 0, access refused).
    virtual ProcessHandle Open(std::int32_t processId) = 0;

    // Returns when the process has ended; false when the wait itself failed.
    virtual bool Wait(ProcessHandle process) = 0;

    // The exit status of a process that Wait saw end (0 for success); nothing
    // when the system cannot tell.
    virtual std::optional<int> ExitStatus(ProcessHandle process) = 0;

    virtual void Close(ProcessHandle process) = 0;
};

}  // namespace zuk
