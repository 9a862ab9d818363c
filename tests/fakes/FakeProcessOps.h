// Scripted process handles: which IDs can be opened, how the wait ends.
// Open, Wait and Close land in the shared log in the order they happen.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "fakes/CallLog.h"
#include "core/interfaces/Platform.h"
#include "core/wrappers/ProcessOps.h"

namespace zuk::test {

class FakeProcessOps : public ProcessOps {
public:
    explicit FakeProcessOps(CallLog& log) : log_(log) {}

    std::map<std::int32_t, ProcessHandle> openable;  // process ID -> handle; any other ID cannot be opened
    bool waitSucceeds = true;
    bool throwOnWait = false;
    std::optional<int> exitStatus = 0;  // what ExitStatus tells

    ProcessHandle Open(std::int32_t processId) override {
        log_.push_back("Open " + std::to_string(processId));
        const auto it = openable.find(processId);
        return it == openable.end() ? 0 : it->second;
    }

    bool Wait(ProcessHandle process) override {
        log_.push_back("Wait " + std::to_string(process));
        if (throwOnWait) throw PlatformError("wait failed");
        return waitSucceeds;
    }

    std::optional<int> ExitStatus(ProcessHandle process) override {
        log_.push_back("ExitStatus " + std::to_string(process));
        return exitStatus;
    }

    void Close(ProcessHandle process) override { log_.push_back("Close " + std::to_string(process)); }

private:
    CallLog& log_;
};

}  // namespace zuk::test
