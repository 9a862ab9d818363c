// The live wait for a program: work readied meanwhile goes on in steps while
// the program runs, and none after the wait has returned.
#include <QApplication>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/linux/qt/QtProcessOps.h"

extern char** environ;

namespace zuk::test {
namespace {

// A short program of our own, reaped whatever the test did.
struct Sleeper {
    pid_t pid = 0;
    Sleeper() {
        char program[] = "/bin/sleep";
        char seconds[] = "0.3";
        char* argv[] = {program, seconds, nullptr};
        const int rc = ::posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
        if (rc != 0) ADD_FAILURE() << "posix_spawn: " << std::strerror(rc);
    }
    ~Sleeper() {
        while (pid > 0 && ::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
};

struct StepCase {
    const char* what;
    int steps;  // the work says it has more to do this many times
    bool allDone;
};

const StepCase kCases[] = {
    {"work that ends", 3, true},
    {"work that never ends", std::numeric_limits<int>::max(), false},
};

TEST(QtProcessWaitTest, IdleWorkGoesOnInStepsOnlyWhileTheProgramRuns) {
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        QtProcessOps processes([&calls, &c] { return ++calls < c.steps; });
        const Sleeper sleeper;
        const ProcessHandle process = processes.Open(sleeper.pid);
        ASSERT_NE(process, 0u);

        EXPECT_TRUE(processes.Wait(process));
        processes.Close(process);
        const int callsAtTheEnd = calls;
        if (c.allDone)
            EXPECT_EQ(callsAtTheEnd, c.steps);  // every step, one call each
        else
            EXPECT_GT(callsAtTheEnd, 1);  // many idle moments in 0.3 s
        QApplication::processEvents();
        EXPECT_EQ(calls, callsAtTheEnd) << "a step after the wait had returned";
    }
}

}  // namespace
}  // namespace zuk::test
