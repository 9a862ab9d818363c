// The Zukora menu's six document buttons: exact command lines and window styles for the
// application folders and "ProgramFiles" values that change them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/actions/DocumentActions.h"
#include "core/window/Form1.h"
#include "fakes/FakePlatform.h"
#include "fakes/FakeWindowOps.h"
#include "core/wrappers/ProcessOps.h"
#include "core/wrappers/ShellOps.h"
#include "fakes/MenuControls.h"

namespace zuk::test {
namespace {

// Document buttons never reach the folder dialog or the process wait.
class UnusedShell : public ShellOps {
    // Each override throws, so a stray call ends the test instead of returning a made-up value. A
    // std::logic_error is not caught as a PlatformError, so the EXPECT_THROW checks further down
    // cannot mistake it for a failed launch.
    ItemList BrowseForFolder(const BrowseInfo&) override { throw std::logic_error("unexpected"); }
    int GetPathFromIDList(ItemList, std::string&) override { throw std::logic_error("unexpected"); }
    void FreeItemList(ItemList) override { throw std::logic_error("unexpected"); }
    void SendDialogMessage(DialogHandle, std::uint32_t, std::uintptr_t, const std::string&) override {
        throw std::logic_error("unexpected");
    }
};
class UnusedProcesses : public ProcessOps {
    ProcessHandle Open(std::int32_t) override { throw std::logic_error("unexpected"); }
    bool Wait(ProcessHandle) override { throw std::logic_error("unexpected"); }
    std::optional<int> ExitStatus(ProcessHandle) override { throw std::logic_error("unexpected"); }
    void Close(ProcessHandle) override { throw std::logic_error("unexpected"); }
};

// Members are built in the order they stand and destroyed in reverse. The log must come first
// because the fakes are constructed on it and write their calls into this one list. The form must
// come last because it is handed all four services.
struct Launcher {
    CallLog log;
    FakePlatform platform{log};
    FakeWindowOps window{log};
    UnusedShell shell;
    UnusedProcesses processes;
    Form1 form{BuiltInMenu(), window, platform, shell, processes};
};

const char* const kManualPdf = "Manual do Usuário.pdf";

// The table fills this by position, so a field added in the middle shifts every row. An empty
// programFiles ({}) means the variable is not set at all, while "" means it is set to an empty
// text; the table has a row for each.
struct ActionCase {
    const char* title;
    ControlId button;
    std::string applicationFolder;
    std::optional<std::string> programFiles;
    std::string commandLine;
    int style;
};

class DocumentActionLines : public ::testing::TestWithParam<ActionCase> {};

TEST_P(DocumentActionLines, LaunchesTheExactLineWithItsStyle) {
    const ActionCase& c = GetParam();
    Launcher l;
    l.platform.applicationFolder = c.applicationFolder;
    // When the case has no value, no entry is made, so the form meets a variable that is really
    // absent rather than an empty one.
    if (c.programFiles) l.platform.environment["ProgramFiles"] = *c.programFiles;

    l.form.Click(c.button);

    // ASSERT, not EXPECT: the next lines index launches[0], which would be out of range had
    // nothing been launched.
    ASSERT_EQ(l.platform.launches.size(), 1u);
    EXPECT_EQ(l.platform.launches[0].commandLine, c.commandLine);
    EXPECT_EQ(l.platform.launches[0].windowStyle, c.style);
    EXPECT_TRUE(l.window.enabled[c.button]);
}

// Three shapes of folder, each joined to a piece that begins with its own backslash. "C:\Medium"
// joins cleanly, "D:\" gives "D:\\Readme.txt", and the share already starts with a pair. The
// browser's line turns each pair into one backslash, which mends "D:\\Simulador" but also cuts
// "\\srv" down to "\srv".
const std::string kMedium = "C:\\Medium";
const std::string kDriveRoot = "D:\\";
const std::string kShare = "\\\\srv\\share\\Medium";

// GoogleTest needs a distinct name for each case, yet titles repeat from folder to folder, so the
// name function adds the index: "readme_0", "readme_6" and "readme_12" are the same button in the
// three folders. Titles may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllButtons, DocumentActionLines,
    ::testing::Values(
        // Application folder C:\Medium.
        ActionCase{"readme", Id("cmdreadme"), kMedium, {}, "notepad.exe \"C:\\Medium\\Readme.txt\"", 1},
        ActionCase{"codigo", Id("cmdocodigo"), kMedium, "C:\\Program Files",
                   "C:\\Program Files\\Internet Explorer\\iexplore.exe \"C:\\Medium\\Simulador\\doc\\index.html\"", 3},
        ActionCase{"monografia", Id("cmdmonografia"), kMedium, {},
                   "C:\\Medium\\Utils\\FoxitReader.exe \"C:\\Medium\\Documentos\\ZUK.pdf\"", 3},
        ActionCase{"jvm", Id("cmdinstjava"), kMedium, {}, "C:\\Medium\\Utils\\jre-6u3-windows-i586-p.exe", 1},
        ActionCase{"prolog", Id("cmdinsprolog"), kMedium, {}, "C:\\Medium\\Utils\\Prolog 5.6.57.exe", 1},
        ActionCase{"manual", Id("cmdmanualuser"), kMedium, {},
                   "C:\\Medium\\Utils\\FoxitReader.exe \"C:\\Medium\\Documentos\\" + std::string(kManualPdf) + "\"", 3},
        // Drive root D:\ keeps the doubled backslash everywhere but in the browser's line.
        ActionCase{"readme", Id("cmdreadme"), kDriveRoot, {}, "notepad.exe \"D:\\\\Readme.txt\"", 1},
        ActionCase{"codigo", Id("cmdocodigo"), kDriveRoot, "C:\\Program Files",
                   "C:\\Program Files\\Internet Explorer\\iexplore.exe \"D:\\Simulador\\doc\\index.html\"", 3},
        ActionCase{"monografia", Id("cmdmonografia"), kDriveRoot, {},
                   "D:\\\\Utils\\FoxitReader.exe \"D:\\\\Documentos\\ZUK.pdf\"", 3},
        ActionCase{"jvm", Id("cmdinstjava"), kDriveRoot, {}, "D:\\\\Utils\\jre-6u3-windows-i586-p.exe", 1},
        ActionCase{"prolog", Id("cmdinsprolog"), kDriveRoot, {}, "D:\\\\Utils\\Prolog 5.6.57.exe", 1},
        ActionCase{"manual", Id("cmdmanualuser"), kDriveRoot, {},
                   "D:\\\\Utils\\FoxitReader.exe \"D:\\\\Documentos\\" + std::string(kManualPdf) + "\"", 3},
        // Network share: only the browser's line loses the leading pair.
        ActionCase{"readme", Id("cmdreadme"), kShare, {}, "notepad.exe \"\\\\srv\\share\\Medium\\Readme.txt\"", 1},
        ActionCase{"codigo", Id("cmdocodigo"), kShare, "C:\\Program Files",
                   "C:\\Program Files\\Internet Explorer\\iexplore.exe \"\\srv\\share\\Medium\\Simulador\\doc\\index.html\"",
                   3},
        ActionCase{"jvm", Id("cmdinstjava"), kShare, {}, "\\\\srv\\share\\Medium\\Utils\\jre-6u3-windows-i586-p.exe", 1},
        // "ProgramFiles" unset, and ending in a backslash.
        ActionCase{"codigo_unset", Id("cmdocodigo"), kMedium, {},
                   "\\Internet Explorer\\iexplore.exe \"C:\\Medium\\Simulador\\doc\\index.html\"", 3},
        ActionCase{"codigo_empty", Id("cmdocodigo"), kMedium, "",
                   "\\Internet Explorer\\iexplore.exe \"C:\\Medium\\Simulador\\doc\\index.html\"", 3},
        ActionCase{"codigo_trailing", Id("cmdocodigo"), kMedium, "C:\\Program Files\\",
                   "C:\\Program Files\\Internet Explorer\\iexplore.exe \"C:\\Medium\\Simulador\\doc\\index.html\"", 3}),
    [](const auto& info) { return std::string(info.param.title) + "_" + std::to_string(info.index); });

// The count follows the command line: the two Foxit lines contain the folder twice, once for the
// reader and once for the PDF, and it is asked for anew each time. Fetching it once and reusing it
// would keep the lines the same but fail here.
TEST(DocumentActions, AskForTheApplicationFolderAtEachPlaceItStands) {
    const std::vector<std::pair<ControlId, int>> expected = {
        {Id("cmdreadme"), 1},     {Id("cmdocodigo"), 1},   {Id("cmdmonografia"), 2},
        {Id("cmdinstjava"), 1},   {Id("cmdinsprolog"), 1}, {Id("cmdmanualuser"), 2},
    };
    for (const auto& [button, asks] : expected) {
        // A new Launcher for each button, so that folderRequests does not add up over the loop.
        Launcher l;
        l.form.Click(button);
        EXPECT_EQ(l.platform.folderRequests, asks) << BuiltInMenu().Layout(button).name;
    }
}

TEST(DocumentActions, OnlyTheBrowserReadsTheEnvironment) {
    for (const ControlLayout& control : BuiltInMenu().controls) {
        // Leaves out the picture, which has no action, and the unpack button, whose folder dialog
        // would run into the throwing UnusedShell.
        if (BuiltInMenu().Action(control.id).kind != ButtonAction::Kind::Document) continue;
        Launcher l;
        l.form.Click(control.id);
        // "ProgramFiles" is not set in this Launcher; the read is logged all the same, so the log
        // shows the request and not its result.
        const bool readEnvironment =
            std::find(l.log.begin(), l.log.end(), "GetEnvironmentValue ProgramFiles") != l.log.end();
        EXPECT_EQ(readEnvironment, control.id == Id("cmdocodigo")) << control.name;
    }
}

// Comparing the whole log fixes the order and also rules out extra calls. No folder is set here,
// so the expected line rests on FakePlatform starting out with C:\Medium.
TEST(ButtonGuard, DisablesDuringTheLaunchAndEnablesAfter) {
    Launcher l;
    l.form.Click(Id("cmdinsprolog"));
    const CallLog expected = {"Disable cmdinsprolog", "ApplicationFolder",
                              "LaunchProgram C:\\Medium\\Utils\\Prolog 5.6.57.exe", "Enable cmdinsprolog"};
    EXPECT_EQ(l.log, expected);
    EXPECT_TRUE(l.window.enabled[Id("cmdinsprolog")]);
}

TEST(ButtonGuard, AFailedLaunchLeavesTheButtonDisabledAndPassesTheErrorOn) {
    Launcher l;
    // Only the beginning of the command line has to match: this prefix fits
    // "C:\Medium\Utils\jre-6u3-windows-i586-p.exe".
    l.platform.failingProgramPrefix = "C:\\Medium\\Utils\\jre";
    EXPECT_THROW(l.form.Click(Id("cmdinstjava")), PlatformError);
    EXPECT_FALSE(l.window.enabled[Id("cmdinstjava")]);
    ASSERT_FALSE(l.log.empty());
    // The launch is logged before it fails, and no "Enable" follows it. Re-enabling the button
    // while the exception passes through would put another entry at the end and break this check.
    EXPECT_EQ(l.log.back(), "LaunchProgram C:\\Medium\\Utils\\jre-6u3-windows-i586-p.exe");
    // The other buttons are untouched.
    EXPECT_TRUE(l.window.enabled[Id("cmdreadme")]);
}

// The button is disabled before anything is launched, so an error from that first step leaves the
// list of launches empty.
TEST(ButtonGuard, ARefusedDisableStopsTheActionBeforeItLaunches) {
    Launcher l;
    l.window.refused = Id("cmdreadme");
    EXPECT_THROW(l.form.Click(Id("cmdreadme")), PlatformError);
    EXPECT_TRUE(l.platform.launches.empty());
}

TEST(ButtonGuard, ASecondClickRunsTheActionAgainInFull) {
    Launcher l;
    l.form.Click(Id("cmdmonografia"));
    l.form.Click(Id("cmdmonografia"));
    ASSERT_EQ(l.platform.launches.size(), 2u);
    EXPECT_EQ(l.platform.launches[0], l.platform.launches[1]);
    // Two folder requests for each click, and nothing is kept from the first click for the second:
    // 2 x 2 = 4.
    EXPECT_EQ(l.platform.folderRequests, 4);
}

TEST(EventMap, PictureClicksRunNothing) {
    Launcher l;
    l.form.Click(Id("Picture1"));
    // Not even a "Disable" entry: a click on a control without an action does not reach the guard.
    EXPECT_TRUE(l.log.empty());
}

}  // namespace
}  // namespace zuk::test
