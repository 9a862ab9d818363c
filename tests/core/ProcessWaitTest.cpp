// The process wait over scripted handles: what is opened is always closed.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "fakes/CallLog.h"
#include "fakes/FakeProcessOps.h"
#include "core/wrappers/ProcessWait.h"

namespace zuk::test {
namespace {

struct ProcessWaitTest : ::testing::Test {
    CallLog log;
    FakeProcessOps processes{log};
};

TEST_F(ProcessWaitTest, ProcessThatCannotBeOpenedReturnsAtOnce) {
    // Maps a process id to the handle that opening it gives; an id without an entry cannot be
    // opened.
    processes.openable = {{4242, 7}};
    for (const std::int32_t id : {0, 999, -1}) {
        SCOPED_TRACE(id);
        log.clear();
        EXPECT_EQ(WaitForProcess(processes, id), std::nullopt);
        // With no handle there is nothing to wait for or close, so the log ends after the attempt
        // to open.
        EXPECT_EQ(log, CallLog{"Open " + std::to_string(id)});
    }
}

TEST_F(ProcessWaitTest, HandsBackTheExitStatusOfAProcessThatItSawEnd) {
    processes.openable = {{4242, 7}};
    struct Case {
        bool waitSucceeds;
        std::optional<int> status;  // what the system tells
        std::optional<int> returned;
        CallLog calls;
    };
    // Two ways lead to an empty result. In the third case the wait succeeds but the system has no
    // status to tell; in the fourth the wait fails, so the status is not even asked for and the
    // scripted 0 must not come back as a success.
    const Case cases[] = {
        {true, 0, 0, {"Open 4242", "Wait 7", "ExitStatus 7", "Close 7"}},
        {true, 3, 3, {"Open 4242", "Wait 7", "ExitStatus 7", "Close 7"}},
        {true, std::nullopt, std::nullopt, {"Open 4242", "Wait 7", "ExitStatus 7", "Close 7"}},
        // A failed wait says nothing of how the process ended.
        {false, 0, std::nullopt, {"Open 4242", "Wait 7", "Close 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waitSucceeds << " " << c.status.value_or(-1));
        log.clear();
        processes.waitSucceeds = c.waitSucceeds;
        processes.exitStatus = c.status;

        EXPECT_EQ(WaitForProcess(processes, 4242), c.returned);

        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(ProcessWaitTest, HandleIsClosedAlsoWhenTheWaitThrows) {
    processes.openable = {{4242, 7}};
    processes.throwOnWait = true;

    EXPECT_THROW(WaitForProcess(processes, 4242), PlatformError);

    // The error skips the status query but not the close, so the handle is released while the
    // exception passes through.
    EXPECT_EQ(log, (CallLog{"Open 4242", "Wait 7", "Close 7"}));
}

}  // namespace
}  // namespace zuk::test
