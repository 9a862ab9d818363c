#include <signal.h>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/linux_platform/TempFolder.h"
#include "tools/medium-check/ExternalTool.h"

namespace zuk::test {
namespace {

bool InMask(const std::string& hexMask, int signal) {
    return (std::stoull(hexMask, nullptr, 16) >> (signal - 1) & 1) != 0;
}

// medium-check started where SIGINT is blocked and SIGTERM ignored (as a
// script or a service may start it) still runs its tools with both at their
// default, so that the tools can be interrupted like any other.
TEST(RunTool, ToolStartsWithSignalsAtTheirDefaultAndItsOutputCaptured) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldTerm = {};
    ::sigaction(SIGTERM, &ignore, &oldTerm);
    sigset_t blocked;
    sigset_t oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    ::sigprocmask(SIG_BLOCK, &blocked, &oldMask);

    TempFolder folder;
    // grep itself reads its status: a shell would clear the mask it was given.
    const mediumcheck::ToolOutcome outcome = mediumcheck::RunTool(
        {"/bin/grep", "-h", "^Sig", "/proc/self/status", "/nonexistent-zuk-file"}, folder / "tool.log");

    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigprocmask(SIG_SETMASK, &oldMask, nullptr);

    // Status 2 and the line about the missing file: the exit status and the
    // error stream reach the caller beside the output.
    EXPECT_EQ(outcome.exitStatus, 2);
    std::istringstream lines(outcome.output);
    std::string blockedMask, ignoredMask, errorLine;
    for (std::string line; std::getline(lines, line);) {
        const auto value = line.find_first_not_of(" \t", line.find(':') + 1);
        if (line.starts_with("SigBlk:")) blockedMask = line.substr(value);
        if (line.starts_with("SigIgn:")) ignoredMask = line.substr(value);
        if (line.find("/nonexistent-zuk-file") != std::string::npos) errorLine = line;
    }
    ASSERT_FALSE(blockedMask.empty()) << outcome.output;
    ASSERT_FALSE(ignoredMask.empty()) << outcome.output;
    EXPECT_FALSE(InMask(blockedMask, SIGINT)) << blockedMask;
    EXPECT_FALSE(InMask(ignoredMask, SIGTERM)) << ignoredMask;
    EXPECT_FALSE(errorLine.empty()) << outcome.output;
}

TEST(RunTool, MissingToolNamesItAndTheSystemsReason) {
    TempFolder folder;
    try {
        mediumcheck::RunTool({"/nonexistent-zuk-folder/tool"}, folder / "tool.log");
        FAIL() << "a missing tool ran";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "/nonexistent-zuk-folder/tool: No such file or directory");
    }
}

}  // namespace
}  // namespace zuk::test
