#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/linux_platform/TempFolder.h"
#include "core/interfaces/Platform.h"
#include "backends/posix/PosixProcessOps.h"
#include "backends/posix/PosixSystem.h"

namespace zuk::test {
namespace {

// The launcher's message for a program that cannot start, with the system's reason.
std::string Refused(const std::string& program, const std::string& reason) {
    return "Não foi possível iniciar \"" + program + "\": " + reason;
}

// A program that records its process ID and then its arguments, each ended by
// a NUL, into <record>, and then, when <release> is given, keeps running
// until that file appears (with a limit, so that a failed test leaves nothing).
std::string RecorderScript(const std::string& record, const std::string& release = {}) {
    std::string script = "#!/bin/sh\n";
    script += "printf '%s\\0' \"$$\" \"$@\" > '" + record + ".part'\n";
    script += "mv '" + record + ".part' '" + record + "'\n";
    if (release.empty()) return script;
    script += "i=0\n";
    script += "while [ ! -e '" + release + "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n";
    return script;
}

std::vector<std::string> SplitAtNul(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Field of /proc/PID/stat after the command name: 1 is the state, 4 the session.
std::string StatField(std::int32_t pid, int field) {
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream rest(stat.substr(close + 1));
    std::string value;
    for (int i = 0; i < field; ++i) rest >> value;
    return value;
}

// Points the test's own standard input at a file for a while, so that a
// child that merely inherited it would show.
class StandardInputFrom {
public:
    explicit StandardInputFrom(const std::string& file) : saved_(::dup(STDIN_FILENO)) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ::dup2(fd, STDIN_FILENO);
        ::close(fd);
    }
    ~StandardInputFrom() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
    int saved_;
};

bool ProcessGone(std::int32_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

class LaunchCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("PATH")) savedPath = path;
    }
    void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }

    // Waits for the recorder's entries; the first is its process ID.
    std::vector<std::string> Recorded(const std::string& record) {
        EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(record); })) << "nothing recorded";
        return SplitAtNul(ReadWholeFile(record));
    }

    TempFolder folder;
    std::string savedPath = "/usr/bin:/bin";
};

TEST_F(LaunchCommandLineTest, StartsTheProgramAloneWithLiteralArgumentsAndReapsIt) {
    const std::string record = folder / "record";
    const std::string release = folder / "release";
    folder.Write("My Disc/Utils/recorder", RecorderScript(record, release), 0755);

    // "@" stands for the test's folder; every argument must arrive as written.
    const auto here = [&](std::string text) {
        for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.Path().size()))
            text.replace(at, 1, folder.Path());
        return text;
    };
    const std::string line = here(R"x(@/My Disc\Utils\recorder.exe "a;b" "$(touch @/side1)" "`touch @/side2`" )x"
                                  "\"two\nlines\" "
                                  R"x("say \"hi\"" ; touch @/side3 * $HOME | 'single')x");
    const std::vector<std::string> hostile = {
        "a;b", here("$(touch @/side1)"), here("`touch @/side2`"), "two\nlines", "say \"hi\"", ";", "touch",
        here("@/side3"), "*", "$HOME", "|", "'single'"};

    const std::int32_t pid = [&] {
        const StandardInputFrom input(folder.Write("input", "what the launcher must not pass on"));
        return LaunchCommandLine(line, kShowNormal);
    }();
    ASSERT_GT(pid, 0);

    const std::vector<std::string> recorded = Recorded(record);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.front(), std::to_string(pid));
    EXPECT_EQ(std::vector<std::string>(recorded.begin() + 1, recorded.end()), hostile);
    for (const char* side : {"side1", "side2", "side3"}) EXPECT_FALSE(std::filesystem::exists(folder / side)) << side;

    // While it runs: input from /dev/null, a session of its own.
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/0"), "/dev/null");
    EXPECT_EQ(StatField(pid, 4), std::to_string(pid));
    EXPECT_NE(StatField(pid, 4), std::to_string(::getsid(0)));

    // Once it has ended, no zombie is left behind.
    folder.Write("release", "");
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); })) << "state " << StatField(pid, 1);
}

TEST_F(LaunchCommandLineTest, DocumentViewerOpensTheDocumentWithXdgOpen) {
    const std::string record = folder / "record";
    folder.Write("bin/xdg-open", RecorderScript(record), 0755);
    ::setenv("PATH", (folder / "bin:" + savedPath).c_str(), 1);

    const std::string line = R"(notepad.exe ")" + folder.Path() + R"(\My Disc\Readme.txt")";

    const std::int32_t pid = LaunchCommandLine(line, kShowNormal);

    EXPECT_EQ(Recorded(record), (std::vector<std::string>{std::to_string(pid), folder / "My Disc/Readme.txt"}));
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); }));
}

TEST_F(LaunchCommandLineTest, FailuresNameTheProgramAndTheSystemsReason) {
    folder.Write("bad-interpreter", "#!/no/such/interpreter\n", 0755);
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {folder / R"(Utils\jre-6u3-windows-i586-p.exe)",
         Refused(folder / "Utils/jre-6u3-windows-i586-p.exe", "No such file or directory")},
        {folder / "bad-interpreter", Refused(folder / "bad-interpreter", "No such file or directory")},
    };
    for (const auto& c : cases) {
        try {
            LaunchCommandLine(c.line, kShowMaximized);
            ADD_FAILURE() << "started " << c.line;
        } catch (const PlatformError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The wait must follow the program that was started, not its ID: by the time
// the wait begins, a quick program may have ended, been collected by the
// reaper, and its ID passed on to another process.
TEST_F(LaunchCommandLineTest, WaitFollowsTheStartedProgramEvenAfterItsIdIsFree) {
    folder.Write("quick", "#!/bin/sh\nexit 0\n", 0755);
    folder.Write("slow", "#!/bin/sh\nexec sleep 30\n", 0755);
    const std::int32_t quick = LaunchCommandLine(folder / "quick", kShowNormal);
    ASSERT_TRUE(WaitUntil([&] { return ProcessGone(quick); })) << "state " << StatField(quick, 1);

    // Gone and collected: by its ID alone there is nothing left to open.
    PosixProcessOps processes;
    const ProcessHandle held = processes.Open(quick);
    ASSERT_NE(held, 0u) << "the started program was not held from its start";
    EXPECT_TRUE(processes.Wait(held));  // it has ended: at once
    processes.Close(held);
    EXPECT_EQ(processes.Open(quick), 0u) << "the held descriptor was kept after the wait opened its own";

    // The next start replaces the one held.
    const std::int32_t first = LaunchCommandLine(folder / "quick", kShowNormal);
    ASSERT_TRUE(WaitUntil([&] { return ProcessGone(first); }));
    const std::int32_t second = LaunchCommandLine(folder / "slow", kShowNormal);
    EXPECT_EQ(processes.Open(first), 0u) << "a start before the last one is still held";
    const ProcessHandle slow = processes.Open(second);
    ASSERT_NE(slow, 0u);
    ::kill(second, SIGKILL);
    EXPECT_TRUE(processes.Wait(slow));
    processes.Close(slow);
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(second); }));
}

}  // namespace
}  // namespace zuk::test
