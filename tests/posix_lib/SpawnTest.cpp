#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "libs/posix/Spawn.h"
#include "tests/linux_platform/TempFolder.h"

namespace zuk::test {
namespace {

// What the child reports about itself, read by sh from /proc for its own
// process ($$) before any redirection of its own: its session, where its
// three streams lead and two environment variables. Then it writes one line
// to each of its output streams.
constexpr const char* kReporter = R"(
pid=$$
sid=$(cut -d' ' -f6 /proc/$$/stat)
in=$(readlink /proc/$$/fd/0)
out=$(readlink /proc/$$/fd/1)
err=$(readlink /proc/$$/fd/2)
{
    echo "pid=$pid"
    echo "sid=$sid"
    echo "in=$in"
    echo "out=$out"
    echo "err=$err"
    echo "probe=${ZUK_SPAWN_PROBE-unset}"
    echo "parent_only=${ZUK_SPAWN_PARENT_ONLY-unset}"
} > "$1"
echo to-out
echo to-err >&2
)";

std::map<std::string, std::string> ReadReport(const std::string& file) {
    std::map<std::string, std::string> report;
    std::istringstream in(ReadWholeFile(file));
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
}

// The signals of a /proc/<pid>/status mask that programs may use, as their
// numbers. The C library keeps a few for itself (sigfillset leaves them out)
// and has every posix_spawn child ignore them.
std::string ProgramSignals(const std::string& hexMask) {
    if (hexMask.empty()) return "no mask reported";
    const unsigned long long mask = std::stoull(hexMask, nullptr, 16);
    sigset_t usable;
    sigfillset(&usable);
    std::string signals;
    for (int signal = 1; signal <= 64; ++signal) {
        if ((mask >> (signal - 1) & 1) != 0 && sigismember(&usable, signal) == 1)
            signals += std::to_string(signal) + " ";
    }
    return signals;
}

std::string OwnStream(int fd) {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored).string();
}

// The test program starts its children the way a careless parent would:
// SIGUSR1 and SIGTERM ignored, SIGUSR2 and SIGINT blocked, and two
// variables of its own set. All is put back afterwards.
class SpawnFromChangedParent : public ::testing::Test {
protected:
    void SetUp() override {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGUSR1, &ignore, &oldUsr1_);
        ::sigaction(SIGTERM, &ignore, &oldTerm_);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR2);
        sigaddset(&blocked, SIGINT);
        ::sigprocmask(SIG_BLOCK, &blocked, &oldMask_);
        ::setenv("ZUK_SPAWN_PROBE", "parent", 1);
        ::setenv("ZUK_SPAWN_PARENT_ONLY", "yes", 1);
    }
    void TearDown() override {
        ::sigaction(SIGUSR1, &oldUsr1_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        ::sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
        ::unsetenv("ZUK_SPAWN_PROBE");
        ::unsetenv("ZUK_SPAWN_PARENT_ONLY");
    }

    // Starts the reporter, waits for its end and gives back its report, with
    // the signals that a second child, started with the same options, found
    // ignored and blocked. That one is grep itself: sh clears its signal
    // mask when it starts, so it cannot report the mask it was given.
    std::map<std::string, std::string> RunReporter(const SpawnOptions& options) {
        const std::string report = folder_ / "report";
        std::filesystem::remove(report);
        const pid_t child = Spawn("/bin/sh", {"sh", "-c", kReporter, "sh", report}, options);
        EXPECT_EQ(WaitForExit(child), std::optional<int>(0));
        std::map<std::string, std::string> facts = ReadReport(report);

        const std::string signals = folder_ / "signals";
        SpawnOptions toFile = options;
        toFile.output = StreamTarget::WriteFile(signals, 0600);
        toFile.error = StreamTarget::DevNull();
        const pid_t grep = Spawn("/bin/grep", {"grep", "^Sig", "/proc/self/status"}, toFile);
        EXPECT_EQ(WaitForExit(grep), std::optional<int>(0));
        std::istringstream lines(ReadWholeFile(signals));
        for (std::string line; std::getline(lines, line);) {
            const auto value = line.find_first_not_of(" \t", line.find(':') + 1);
            if (line.starts_with("SigIgn:")) facts["ignored"] = line.substr(value);
            if (line.starts_with("SigBlk:")) facts["blocked"] = line.substr(value);
        }
        return facts;
    }

    TempFolder folder_;

private:
    struct sigaction oldUsr1_ = {};
    struct sigaction oldTerm_ = {};
    sigset_t oldMask_ = {};
};

constexpr const char* kOwnPid = "<the child's own pid>";

TEST_F(SpawnFromChangedParent, EachRowOfOptionsReachesTheChild) {
    const std::string output = folder_ / "output";
    const std::string log = folder_ / "log";
    const std::string parentSession = std::to_string(::getsid(0));

    SpawnOptions inherit;

    SpawnOptions allNull;
    allNull.input = StreamTarget::DevNull();
    allNull.output = StreamTarget::DevNull();
    allNull.error = StreamTarget::DevNull();

    SpawnOptions toFile = allNull;
    toFile.output = StreamTarget::WriteFile(output, 0600);
    toFile.error = StreamTarget::Descriptor(STDOUT_FILENO);

    SpawnOptions appended = allNull;
    appended.error = StreamTarget::AppendFile(log, 0644);

    SpawnOptions givenEnvironment = allNull;
    givenEnvironment.environment = std::vector<std::string>{"ZUK_SPAWN_PROBE=given", "PATH=/usr/bin:/bin"};

    SpawnOptions ownSession = allNull;
    ownSession.newSession = true;

    const struct {
        const char* name;
        SpawnOptions options;
        std::map<std::string, std::string> expected;
        std::string file, fileBefore, fileAfter;  // a file the child writes, its text before and after
    } rows[] = {
        {"inherits every stream, the environment and the session",
         inherit,
         {{"in", OwnStream(0)},
          {"out", OwnStream(1)},
          {"err", OwnStream(2)},
          {"probe", "parent"},
          {"parent_only", "yes"},
          {"sid", parentSession}},
         "", "", ""},
        {"/dev/null for each stream",
         allNull,
         {{"in", "/dev/null"}, {"out", "/dev/null"}, {"err", "/dev/null"}},
         "", "", ""},
        {"output written to a file that is emptied first, the error stream joined to it",
         toFile,
         {{"in", "/dev/null"}, {"out", output}, {"err", output}},
         output,
         "what an earlier run left\n",
         "to-out\nto-err\n"},
        {"error stream appended to a file",
         appended,
         {{"out", "/dev/null"}, {"err", log}},
         log,
         "earlier\n",
         "earlier\nto-err\n"},
        {"the environment given, nothing of this process's",
         givenEnvironment,
         {{"probe", "given"}, {"parent_only", "unset"}},
         "", "", ""},
        {"a session of its own", ownSession, {{"sid", kOwnPid}}, "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.file.empty()) folder_.Write(std::filesystem::path(row.file).filename().string(), row.fileBefore);
        std::map<std::string, std::string> report = RunReporter(row.options);
        ASSERT_FALSE(report.empty()) << "the child wrote no report";
        for (const auto& [key, value] : row.expected)
            EXPECT_EQ(report[key], value == kOwnPid ? report["pid"] : value) << key;
        // Whatever the parent ignored or blocked, every signal reaches the
        // child at its default.
        EXPECT_EQ(ProgramSignals(report["ignored"]), "") << "ignored";
        EXPECT_EQ(ProgramSignals(report["blocked"]), "") << "blocked";
        if (!row.file.empty()) {
            EXPECT_EQ(ReadWholeFile(row.file), row.fileAfter);
        }
    }
}

TEST(Spawn, MissingFileGivesEnoent) {
    try {
        Spawn("/nonexistent-zuk-folder/program", {"program"}, {});
        FAIL() << "a missing program started";
    } catch (const SpawnError& error) {
        EXPECT_EQ(error.Errno(), ENOENT);
    }
}

TEST(WaitForExit, ExitStatusOrNothingWhenASignalEndedIt) {
    const struct {
        const char* script;
        std::optional<int> expected;
    } rows[] = {
        {"exit 0", 0},
        {"exit 7", 7},
        {"kill -TERM $$", std::nullopt},
    };
    for (const auto& row : rows) {
        const pid_t child = Spawn("/bin/sh", {"sh", "-c", row.script}, {});
        EXPECT_EQ(WaitForExit(child), row.expected) << row.script;
    }
}

}  // namespace
}  // namespace zuk::test
