// The process wait against real processes through process file descriptors.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/interfaces/Platform.h"
#include "backends/posix/PosixProcessOps.h"
#include "backends/posix/PosixSystem.h"
#include "core/wrappers/ProcessWait.h"

extern char** environ;

namespace zuk::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Takes its arguments by value because the pointer array built here refers to these strings, which
// must stay alive through the call. The program needs its full path, since posix_spawn does not
// search PATH.
pid_t Spawn(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawn returns its error number rather than setting errno. The failure recorded here
    // does not stop the test, so callers assert that the pid is positive.
    if (rc != 0) ADD_FAILURE() << "posix_spawn " << argv[0] << ": " << std::strerror(rc);
    return pid;
}

// Reaps the child whatever the test did, so no zombie outlives it.
struct Child {
    pid_t pid;
    explicit Child(std::vector<std::string> argv) : pid(Spawn(std::move(argv))) {}
    ~Child() {
        if (pid > 0) Reap();
    }
    // Blocks until the child has ended, starting again when a signal interrupts the wait. Clearing
    // pid keeps the destructor from waiting a second time for a number that may by then belong to
    // another process.
    void Reap() {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid = 0;
    }
};

Clock::duration TimeWait(std::int32_t pid) {
    PosixProcessOps processes;
    const auto start = Clock::now();
    WaitForProcess(processes, pid);
    return Clock::now() - start;
}

// The count includes the descriptor that the iterator itself holds on the folder, so only
// differences between two calls mean anything.
std::size_t OpenDescriptors() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST(ProcessWaitLinux, BlocksUntilARunningChildHasEnded) {
    Child child({"/bin/sleep", "0.3"});
    ASSERT_GT(child.pid, 0);

    const auto waited = TimeWait(child.pid);

    // The child starts sleeping before the clock is read, so slightly less than its 300 ms may be
    // measured; 50 ms are allowed for that.
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 5s);
    // Ended, not merely waited for: it can be reaped without blocking.
    int status = 0;
    EXPECT_EQ(::waitpid(child.pid, &status, WNOHANG), child.pid);
    child.pid = 0;
}

TEST(ProcessWaitLinux, ReturnsAtOnceForAnEndedChildNotYetReaped) {
    Child child({"/bin/true"});
    ASSERT_GT(child.pid, 0);
    siginfo_t info{};
    // WNOWAIT leaves the ended child unreaped, so its pid still names it when the wait begins.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOWAIT), 0);  // ended, still kept

    EXPECT_LT(TimeWait(child.pid), 1s);
}

TEST(ProcessWaitLinux, ReturnsAtOnceWhenThereIsNothingToOpen) {
    Child child({"/bin/true"});
    ASSERT_GT(child.pid, 0);
    // Reap sets child.pid to 0, so the number is copied first.
    const pid_t gone = child.pid;
    child.Reap();

    PosixProcessOps processes;
    for (const std::int32_t pid : {std::int32_t{0}, std::int32_t{-1}, std::int32_t{gone}}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(processes.Open(pid), 0u);
        EXPECT_LT(TimeWait(pid), 1s);
    }
}

// Started as the launcher starts the unzip tool, then waited for: how it
// ended comes back, whether it ends during the wait or before it.
TEST(ProcessWaitLinux, HandsBackTheExitStatusOfAProgramTheLauncherStarted) {
    struct Case {
        const char* line;
        int status;
    };
    // A program killed by a signal comes back as 128 plus the signal number: the shell that kills
    // itself with signal 9 gives 137.
    const Case cases[] = {
        {"/bin/sh -c \"exit 0\"", 0},
        {"/bin/sh -c \"exit 3\"", 3},
        {"/bin/sh -c \"sleep 0.2; exit 4\"", 4},
        {"/bin/sh -c \"kill -9 $$\"", 128 + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::int32_t pid = LaunchCommandLine(c.line, kShowNormal);
        PosixProcessOps processes;
        EXPECT_EQ(WaitForProcess(processes, pid), std::optional<int>(c.status));
    }
}

TEST(ProcessWaitLinux, NoStatusForAProcessTheLauncherDidNotStart) {
    Child child({"/bin/sh", "-c", "exit 5"});
    ASSERT_GT(child.pid, 0);
    PosixProcessOps processes;

    // The child came from posix_spawn directly, so the expected answer is no value at all, not its
    // 5.
    EXPECT_EQ(WaitForProcess(processes, child.pid), std::nullopt);
}

TEST(ProcessWaitLinux, LeavesNoDescriptorOpen) {
    Child running({"/bin/sleep", "0.05"});
    Child ended({"/bin/true"});
    ASSERT_GT(running.pid, 0);
    ASSERT_GT(ended.pid, 0);
    // Counted after both children are started, so that only the waits lie between the two counts.
    const auto before = OpenDescriptors();

    TimeWait(running.pid);
    TimeWait(ended.pid);

    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace zuk::test
