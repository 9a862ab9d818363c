// The process wait over scripted handles: what is opened is always closed.
#include <gtest/gtest.h>

#include <cstdint>

#include "fakes/CallLog.h"
#include "fakes/FakeProcessOps.h"
#include "winwrappers/ProcessWait.h"

namespace zuk::test {
namespace {

struct ProcessWaitTest : ::testing::Test {
    CallLog log;
    FakeProcessOps processes{log};
};

TEST_F(ProcessWaitTest, ProcessThatCannotBeOpenedReturnsAtOnce) {
    processes.openable = {{4242, 7}};
    for (const std::int32_t id : {0, 999, -1}) {
        SCOPED_TRACE(id);
        log.clear();
        WaitForProcess(processes, id);
        EXPECT_EQ(log, CallLog{"Open " + std::to_string(id)});
    }
}

TEST_F(ProcessWaitTest, OpensWaitsAndClosesInThatOrderWhateverTheWaitReports) {
    processes.openable = {{4242, 7}};
    for (const bool waitSucceeds : {true, false}) {
        SCOPED_TRACE(waitSucceeds);
        log.clear();
        processes.waitSucceeds = waitSucceeds;

        WaitForProcess(processes, 4242);

        EXPECT_EQ(log, (CallLog{"Open 4242", "Wait 7", "Close 7"}));
    }
}

TEST_F(ProcessWaitTest, HandleIsClosedAlsoWhenTheWaitThrows) {
    processes.openable = {{4242, 7}};
    processes.throwOnWait = true;

    EXPECT_THROW(WaitForProcess(processes, 4242), PlatformError);

    EXPECT_EQ(log, (CallLog{"Open 4242", "Wait 7", "Close 7"}));
}

}  // namespace
}  // namespace zuk::test
