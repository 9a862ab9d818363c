// "Descompactar Simulador" end to end through the window's Click, with every
// platform service scripted: dialog, unzip launch, wait, presence test, question.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/window/Form1.h"
#include "fakes/CallLog.h"
#include "fakes/FakePlatform.h"
#include "fakes/FakeProcessOps.h"
#include "fakes/FakeShellOps.h"
#include "fakes/FakeWindowOps.h"
#include "fakes/MenuControls.h"

namespace zuk::test {
namespace {

// Stands for a picked folder; 0 from the dialog means that the user cancelled.
constexpr ItemList kChosen = 0x5150;
// The process id and the handle differ on purpose in the log: "Open 4242" followed by "Wait 9"
// shows that the wait is given the handle that Open returned, and not the id.
constexpr std::int32_t kUnzipPid = 4242;
constexpr ProcessHandle kUnzipHandle = 9;

const std::string kQuestion = "Você deseja iniciar o Simulador?";
const std::string kWarning =
    "Ocorreu um erro ao descompactar o arquivo do simulador devido à erros de permissão.\r\n"
    "Favor executar o passo 3 do arquivo Readme manualmente.";

// A complete log entry, with the call's name before the command line. It holds only for the
// application folder E:\Dist and the chosen folder C:\Temp.
const std::string kUnzipLine =
    "LaunchProgram E:\\Dist\\Utils\\unzip.exe \"E:\\Dist\\Simulador\\bin\\ZUK.zip\" -d \"C:\\Temp\\ZUK\"";

// One window with its scripted services; a fresh one per case of a table.
struct Rig {
    // The log has to be declared before the fakes that write into it, and the form after the
    // services it is given.
    CallLog log;
    FakePlatform platform{log};
    FakeWindowOps window{log};
    FakeShellOps shell{log};
    FakeProcessOps processes{log};
    Form1 form{BuiltInMenu(), window, platform, shell, processes};

    // By default the unzip process can be opened under its id. No folder is chosen and no file is
    // listed here; each test adds what it needs before Click.
    Rig() {
        platform.applicationFolder = "E:\\Dist";
        platform.nextProcessId = kUnzipPid;
        processes.openable = {{kUnzipPid, kUnzipHandle}};
    }

    // The user picks this folder in the dialog.
    void Choose(const std::string& folder) {
        // Both settings belong together: the dialog returns the item, and the path is then looked
        // up under that same item.
        shell.dialogResult = kChosen;
        shell.paths = {{kChosen, folder}};
    }

    void Click() { form.Click(Id("cmdsimvec")); }
    bool ButtonEnabled() const { return window.enabled.at(Id("cmdsimvec")); }
};

// Deriving from Rig lets the TEST_F bodies use its members by name, with a fresh object for each
// test. Tests that run a table use plain TEST and make a Rig for each case.
struct UnpackActionTest : ::testing::Test, Rig {};

TEST_F(UnpackActionTest, CancelShowsOnlyTheDialogUnderTheGuard) {
    shell.dialogResult = 0;

    Click();

    // The path is asked for even after a cancel, but there is no item list to free, and the
    // application folder is never reached.
    EXPECT_EQ(log, (CallLog{"Disable cmdsimvec", "BrowseForFolder", "GetPathFromIDList", "Enable cmdsimvec"}));
    EXPECT_TRUE(platform.launches.empty());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(ButtonEnabled());
}

TEST_F(UnpackActionTest, DialogIsOwnedByTheWindowAndAsksForAFolder) {
    Click();

    ASSERT_EQ(shell.dialogs.size(), 1u);
    const BrowseInfo& info = shell.dialogs[0];
    EXPECT_EQ(info.hwndOwner, window.handle);
    EXPECT_EQ(info.lpszTitle, "Please select a folder:");
    EXPECT_EQ(info.ulFlags, 5u);
    EXPECT_EQ(info.lpfn, nullptr);
}

// The target is the chosen folder plus "ZUK", with a backslash put in only where the folder does
// not end in one: "D:\" gives "D:\ZUK" and "C:\Temp" gives "C:\Temp\ZUK".
TEST(UnpackAction, ChosenFolderGivesTheUnzipLineThePresenceTestAndTheSimulatorLaunch) {
    struct Case {
        std::string chosen;
        std::string target;
    };
    const Case cases[] = {
        {"D:\\", "D:\\ZUK"},
        {"C:\\Temp", "C:\\Temp\\ZUK"},
        {"C:\\Temp\\Sub", "C:\\Temp\\Sub\\ZUK"},
        {"C:\\Program Files", "C:\\Program Files\\ZUK"},
        {"\\\\srv\\share", "\\\\srv\\share\\ZUK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Rig rig;
        const std::string simulator = c.target + "\\zuk.exe";
        // The simulator has to be listed as present, or the click would end in the warning and no
        // second launch would follow.
        rig.platform.files = {simulator};
        rig.platform.answers = {kIdYes};
        rig.Choose(c.chosen);

        rig.Click();

        const std::vector<Launch> expected = {
            {"E:\\Dist\\Utils\\unzip.exe \"E:\\Dist\\Simulador\\bin\\ZUK.zip\" -d \"" + c.target + "\"", kShowNormal},
            {simulator, kShowMaximized},  // unquoted, blanks and all
        };
        EXPECT_EQ(rig.platform.launches, expected);
        EXPECT_EQ(rig.platform.fileChecks, std::vector<std::string>{simulator});
        EXPECT_EQ(rig.platform.messages, (std::vector<Message>{{kQuestion, kMbYesNo}}));
        EXPECT_TRUE(rig.ButtonEnabled());
    }
}

// The two folders are joined by different rules. The application folder always gets a further
// backslash, "D:\" becoming "D:\\Utils", unlike the chosen folder. No simulator is listed, so the
// unzip launch is the only one.
TEST_F(UnpackActionTest, ApplicationFolderAtADriveRootKeepsItsDoubledBackslashes) {
    platform.applicationFolder = "D:\\";
    Choose("C:\\Temp");

    Click();

    ASSERT_FALSE(platform.launches.empty());
    EXPECT_EQ(platform.launches[0].commandLine,
              "D:\\\\Utils\\unzip.exe \"D:\\\\Simulador\\bin\\ZUK.zip\" -d \"C:\\Temp\\ZUK\"");
}

// Id 0 is not opened at all. Id 555 is missing from the openable list, so the attempt is logged
// but there is no handle to wait on, query or close. In both cases the presence test still
// follows.
TEST(UnpackAction, WaitsOnlyForAProcessIdOtherThanZero) {
    struct Case {
        std::int32_t pid;
        CallLog waitCalls;  // between the unzip launch and the presence test
    };
    const Case cases[] = {
        {0, {}},
        {kUnzipPid, {"Open 4242", "Wait 9", "ExitStatus 9", "Close 9"}},
        {555, {"Open 555"}},  // cannot be opened: goes straight on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        Rig rig;
        rig.platform.nextProcessId = c.pid;
        rig.Choose("C:\\Temp");

        rig.Click();

        // The log is put together from a common beginning, the case's own wait calls and a common
        // end. With no file listed, "ShowMessage" is the warning, so no second launch appears.
        CallLog expected = {"Disable cmdsimvec", "BrowseForFolder",   "GetPathFromIDList", "FreeItemList",
                            "ApplicationFolder", "ApplicationFolder", kUnzipLine};
        expected.insert(expected.end(), c.waitCalls.begin(), c.waitCalls.end());
        expected.insert(expected.end(), {"FileExists C:\\Temp\\ZUK\\zuk.exe", "ShowMessage", "Enable cmdsimvec"});
        EXPECT_EQ(rig.log, expected);
    }
}

// Any answer here other than Yes counts as a refusal, kIdOk included. The one launch that remains
// is the unzip tool.
TEST(UnpackAction, SimulatorStartsOnlyOnYes) {
    struct Case {
        int answer;
        std::size_t launches;
    };
    for (const Case c : {Case{kIdYes, 2}, Case{kIdNo, 1}, Case{kIdOk, 1}}) {
        SCOPED_TRACE(c.answer);
        Rig rig;
        rig.platform.answers = {c.answer};
        rig.platform.files = {"C:\\Temp\\ZUK\\zuk.exe"};
        rig.Choose("C:\\Temp");

        rig.Click();

        EXPECT_EQ(rig.platform.messages, (std::vector<Message>{{kQuestion, kMbYesNo}}));
        // ASSERT keeps launches[1] below from being read when the second launch is missing.
        ASSERT_EQ(rig.platform.launches.size(), c.launches);
        if (c.launches == 2) {
            EXPECT_EQ(rig.platform.launches[1], (Launch{"C:\\Temp\\ZUK\\zuk.exe", kShowMaximized}));
        }
        EXPECT_TRUE(rig.ButtonEnabled());
    }
}

TEST_F(UnpackActionTest, MissingSimulatorShowsTheWarningAndStartsNothingMore) {
    Choose("C:\\Temp");
    platform.answers = {kIdYes};  // would start the simulator, were it asked

    Click();

    EXPECT_EQ(platform.messages, (std::vector<Message>{{kWarning, kMbIconExclamation}}));
    EXPECT_EQ(platform.launches.size(), 1u);
    EXPECT_TRUE(ButtonEnabled());
}

// The tool's exit status goes before the presence test: a tool that failed
// left the folder as it was, and an earlier zuk.exe there is no success.
TEST(UnpackAction, AToolThatFailedGivesTheWarningEvenOverAnEarlierSimulator) {
    struct Case {
        const char* what;
        // An empty value means that the status could not be learned, which is not the same as
        // failure: the presence test then decides alone.
        std::optional<int> status;
        bool simulatorThere;
        bool question;
    };
    // The question needs both a status of 0 or unknown and a simulator that is there. Status 3
    // with the file present gives the warning, and so does 128 + 9 = 137, while an unknown status
    // with the file present gives the question.
    const Case cases[] = {
        {"succeeded", 0, true, true},
        {"succeeded, yet no simulator", 0, false, false},
        {"failed over an earlier simulator", 3, true, false},
        {"failed, no simulator", 4, false, false},
        {"ended by a signal", 128 + 9, true, false},
        {"status unknown: the presence test alone", std::nullopt, true, true},
        {"status unknown, no simulator", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.processes.exitStatus = c.status;
        if (c.simulatorThere) rig.platform.files = {"C:\\Temp\\ZUK\\zuk.exe"};
        rig.platform.answers = {kIdYes};
        rig.Choose("C:\\Temp");

        rig.Click();

        const Message expected = c.question ? Message{kQuestion, kMbYesNo} : Message{kWarning, kMbIconExclamation};
        EXPECT_EQ(rig.platform.messages, std::vector<Message>{expected});
        EXPECT_EQ(rig.platform.launches.size(), c.question ? 2u : 1u) << "the simulator starts only after the question";
        EXPECT_TRUE(rig.ButtonEnabled());
    }
}

// The error can come from either launch. The fake compares the beginning of the command line, so
// the second prefix does not stop the unzip line, although that line contains C:\Temp\ZUK as its
// target.
TEST(UnpackAction, LaunchFailurePassesOutOfTheClickAndLeavesTheButtonDisabled) {
    struct Case {
        std::string failingProgram;
        std::string lastCall;
    };
    const Case cases[] = {
        {"E:\\Dist\\Utils\\unzip.exe", kUnzipLine},
        {"C:\\Temp\\ZUK\\zuk.exe", "LaunchProgram C:\\Temp\\ZUK\\zuk.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingProgram);
        Rig rig;
        rig.platform.failingProgramPrefix = c.failingProgram;
        // Needed by the second case only: without the file and the Yes, the click would never get
        // as far as launching the simulator.
        rig.platform.files = {"C:\\Temp\\ZUK\\zuk.exe"};
        rig.platform.answers = {kIdYes};
        rig.Choose("C:\\Temp");

        EXPECT_THROW(rig.Click(), PlatformError);

        EXPECT_FALSE(rig.ButtonEnabled());
        ASSERT_FALSE(rig.log.empty());
        // The launch being the last entry also proves that no "Enable" came after it, which is why
        // the button is still disabled.
        EXPECT_EQ(rig.log.back(), c.lastCall) << "nothing runs after the failed launch";
    }
}

TEST_F(UnpackActionTest, CallsFollowTheDialogLaunchWaitTestAskOrder) {
    Choose("C:\\Temp");
    platform.files = {"C:\\Temp\\ZUK\\zuk.exe"};
    platform.answers = {kIdYes};

    Click();

    // Some of this order is forced: the item list can be freed only after its path is read, and
    // the exit status has to be fetched before the handle is closed. The presence test must follow
    // the wait, or it could look before the tool has written zuk.exe. The application folder is
    // asked for twice, once for the tool and once for the archive.
    const CallLog expected = {
        "Disable cmdsimvec",
        "BrowseForFolder",
        "GetPathFromIDList",
        "FreeItemList",
        "ApplicationFolder",
        "ApplicationFolder",
        kUnzipLine,
        "Open 4242",
        "Wait 9",
        "ExitStatus 9",
        "Close 9",
        "FileExists C:\\Temp\\ZUK\\zuk.exe",
        "ShowMessage",
        "LaunchProgram C:\\Temp\\ZUK\\zuk.exe",
        "Enable cmdsimvec",
    };
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace zuk::test
