// The folder picker over a scripted dialog: the record it fills, what it makes
// of the dialog's answer, and the callback's handling of each message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fakes/CallLog.h"
#include "fakes/FakeShellOps.h"
#include "core/wrappers/FolderPicker.h"

namespace zuk::test {
namespace {

using namespace std::string_literals;

constexpr std::uint32_t kOwner = 0x000A0B0C;
// Any value but zero would do, since a zero item stands for a cancelled dialog.
constexpr ItemList kChosen = 0x5150;
const std::string kPrompt = "Please select a folder:";

// Each test gets a new log and shell, but StartFolder lives outside the fixture and keeps its
// value from test to test. A test that depends on it therefore sets it first, directly or through
// Browse with a folder.
struct FolderPickerTest : ::testing::Test {
    CallLog log;
    FakeShellOps shell{log};

    std::string Browse(const std::string& startFolder = "", std::int16_t includeFiles = 0,
                       std::int16_t newDialogStyle = 0) {
        return BrowseForFolder(shell, kOwner, startFolder, kPrompt, includeFiles, newDialogStyle);
    }
};

TEST_F(FolderPickerTest, FillsTheRecordFieldByFieldWithFlagsFromBothTruthValues) {
    struct Case {
        std::int16_t includeFiles;
        std::int16_t newDialogStyle;
        std::uint32_t flags;
    };
    // The base is 0x5; includeFiles adds 0x4000 and newDialogStyle adds 0x40, so both together
    // give 0x4045. Any nonzero number counts as true, not just 1 or -1. INT16_MIN and 0x100 have a
    // zero low byte and would come out false if the value were cut to eight bits.
    const Case cases[] = {
        {0, 0, 0x5},     {1, 0, 0x4005}, {0, 1, 0x45},    {1, 1, 0x4045},
        {-1, 0, 0x4005}, {0, 2, 0x45},   {2, -1, 0x4045}, {INT16_MIN, 0x100, 0x4045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "includeFiles " << c.includeFiles << ", newDialogStyle "
                                        << c.newDialogStyle);
        // The fake appends one record per dialog, so without this the count below would fail from
        // the second case on.
        shell.dialogs.clear();
        Browse("", c.includeFiles, c.newDialogStyle);
        ASSERT_EQ(shell.dialogs.size(), 1u);
        const BrowseInfo& info = shell.dialogs[0];
        EXPECT_EQ(info.ulFlags, c.flags);
        EXPECT_EQ(info.hwndOwner, kOwner);
        EXPECT_EQ(info.lpszTitle, kPrompt);
        EXPECT_EQ(info.pidlRoot, 0u);
        EXPECT_EQ(info.pszDisplayName, nullptr);
        EXPECT_EQ(info.lpfn, nullptr);
        EXPECT_EQ(info.lParam, 0);
        EXPECT_EQ(info.iImage, 0);
    }
}

TEST_F(FolderPickerTest, CancelGivesEmptyTextAndFreesNothingButStillAsksThePath) {
    shell.dialogResult = 0;

    EXPECT_EQ(Browse(), "");

    EXPECT_TRUE(shell.freed.empty());
    ASSERT_EQ(shell.queries.size(), 1u);
    // The path is asked for even with the zero item, and the failed query must yield empty text,
    // not the 512 blanks that went in.
    EXPECT_EQ(shell.queries[0].item, 0u);
    EXPECT_EQ(shell.queries[0].bufferIn, std::string(512, ' '));
}

TEST_F(FolderPickerTest, ItemWithoutFileSystemPathGivesEmptyTextAndIsFreed) {
    shell.dialogResult = kChosen;  // no entry in paths: a network server, say

    EXPECT_EQ(Browse(), "");

    // Having no path does not end the ownership of the item: the dialog handed one out, so it must
    // be freed once all the same.
    EXPECT_EQ(shell.freed, std::vector<ItemList>{kChosen});
}

TEST_F(FolderPickerTest, ResultIsThePathUpToTheFirstNulOfA512BlankBuffer) {
    const std::string longPath = "C:\\" + std::string(600, 'x');
    struct Case {
        std::string path;  // as the path query writes it
        std::string result;
    };
    // The s suffix keeps the text behind the embedded NUL; a plain literal converted to
    // std::string would stop there and the case would test nothing. The long path has 603
    // characters against a buffer of 512, and still comes back whole.
    const Case cases[] = {
        {"D:\\", "D:\\"},
        {"C:\\Temp", "C:\\Temp"},
        {"\\\\srv\\share\\dir", "\\\\srv\\share\\dir"},
        {"C:\\Temp\0junk behind the NUL"s, "C:\\Temp"},
        {"C:\\Usuários\\Ação", "C:\\Usuários\\Ação"},
        {longPath, longPath},  // longer than the buffer: the query grows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // One fixture serves all the cases, so what the previous one recorded has to go before the
        // calls are compared.
        log.clear();
        shell.queries.clear();
        shell.freed.clear();
        shell.dialogResult = kChosen;
        shell.paths = {{kChosen, c.path}};

        EXPECT_EQ(Browse(), c.result);

        ASSERT_EQ(shell.queries.size(), 1u);
        EXPECT_EQ(shell.queries[0], (PathQuery{kChosen, std::string(512, ' ')}));
        EXPECT_EQ(shell.freed, std::vector<ItemList>{kChosen});
        // The item is freed after the path query because the query still reads it.
        EXPECT_EQ(log, (CallLog{"BrowseForFolder", "GetPathFromIDList", "FreeItemList"}));
    }
}

TEST_F(FolderPickerTest, ErrorOfThePathQueryPassesOnAndTheItemIsStillFreed) {
    shell.dialogResult = kChosen;
    // The free must also happen while the error is on its way out, so it cannot be a plain
    // statement after the query.
    shell.throwOnQuery = true;

    EXPECT_THROW(Browse(), PlatformError);

    EXPECT_EQ(shell.freed, std::vector<ItemList>{kChosen});
}

TEST_F(FolderPickerTest, StartFolderInstallsTheCallbackThatSelectsItAndShowsEachSelectedPath) {
    constexpr ItemList kWithPath = 0x10;
    constexpr ItemList kServer = 0x11;  // no file-system path
    shell.paths = {{kWithPath, "C:\\Temp\\Sub"}, {kChosen, "C:\\Temp\\Sub"}};
    // The scripted dialog calls back once when it opens and once per selection here, which makes
    // the three zero results checked below.
    shell.selections = {kWithPath, kServer};
    shell.dialogResult = kChosen;

    EXPECT_EQ(Browse("C:\\Temp"), "C:\\Temp\\Sub");

    // The stored folder carries its own terminating NUL, eight characters for C:\Temp, and the s
    // suffix keeps it in the comparison.
    EXPECT_EQ(StartFolder, "C:\\Temp\0"s);
    ASSERT_EQ(shell.dialogs.size(), 1u);
    EXPECT_EQ(shell.dialogs[0].lpfn, &BrowseCallbackProc);
    // The callback takes the start folder from the global StartFolder, so nothing travels in
    // lParam.
    EXPECT_EQ(shell.dialogs[0].lParam, 0);

    // The path has 11 characters and its NUL makes 12, written over the first 12 of 260 blanks.
    // The message carries the whole buffer, so the trailing blanks belong to the expected text.
    std::string status(260, ' ');
    status.replace(0, 12, "C:\\Temp\\Sub\0"s);
    const std::vector<DialogMessage> expected = {
        {shell.dialogHandle, kBffmSetSelection, 1, "C:\\Temp\0"s},
        {shell.dialogHandle, kBffmSetStatusText, 0, status},  // nothing for the server
    };
    EXPECT_EQ(shell.sent, expected);
    EXPECT_EQ(shell.callbackResults, (std::vector<std::int32_t>{0, 0, 0}));

    // Three queries: one per selection, 260 blanks each, then the result's own.
    ASSERT_EQ(shell.queries.size(), 3u);
    EXPECT_EQ(shell.queries[0], (PathQuery{kWithPath, std::string(260, ' ')}));
    EXPECT_EQ(shell.queries[1], (PathQuery{kServer, std::string(260, ' ')}));
    EXPECT_EQ(shell.queries[2], (PathQuery{kChosen, std::string(512, ' ')}));
    // The dialog's own items are only read, never freed.
    EXPECT_EQ(shell.freed, std::vector<ItemList>{kChosen});
}

TEST_F(FolderPickerTest, CallWithoutStartFolderHasNoCallbackAndKeepsTheEarlierStartFolder) {
    Browse("D:\\Old");
    shell.dialogs.clear();
    shell.sent.clear();
    shell.selections = {kChosen};
    shell.paths = {{kChosen, "C:\\Temp"}};

    Browse("");

    ASSERT_EQ(shell.dialogs.size(), 1u);
    EXPECT_EQ(shell.dialogs[0].lpfn, nullptr);
    EXPECT_EQ(StartFolder, "D:\\Old\0"s);
    EXPECT_TRUE(shell.sent.empty());
    // The count is not cleared between the dialogs: the one result is the first dialog's opening
    // message. The second has a selection scripted, but no callback to report it to.
    EXPECT_EQ(shell.callbackResults.size(), 1u) << "only the first dialog calls back";
}

TEST_F(FolderPickerTest, StatusTextIsSentOnlyWhenTheQueryReturnsExactlyOne) {
    shell.paths = {{kChosen, "C:\\Temp"}};
    struct Case {
        int queryResult;
        bool sent;
    };
    // Success is the number 1 and not just any nonzero value, so 2 and -1 are treated like 0.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.queryResult);
        shell.sent.clear();
        shell.queryResult = c.queryResult;

        EXPECT_EQ(BrowseCallbackProc(shell, 0x77, kBffmSelChanged, static_cast<std::intptr_t>(kChosen), 0), 0);

        ASSERT_EQ(shell.sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(shell.sent[0].dialog, 0x77u);
            EXPECT_EQ(shell.sent[0].message, kBffmSetStatusText);
            EXPECT_EQ(shell.sent[0].wParam, 0u);
            // Seven characters and the NUL; what follows in the text is padding.
            EXPECT_EQ(shell.sent[0].text.substr(0, 8), "C:\\Temp\0"s);
        }
    }
}

TEST_F(FolderPickerTest, CallbackLetsNoErrorEscape) {
    StartFolder = "C:\\Temp\0"s;
    shell.paths = {{kChosen, "C:\\Temp"}};

    shell.throwOnSend = true;
    EXPECT_EQ(BrowseCallbackProc(shell, 0x77, kBffmInitialized, 0, 0), 0);
    EXPECT_EQ(BrowseCallbackProc(shell, 0x77, kBffmSelChanged, static_cast<std::intptr_t>(kChosen), 0), 0);
    // Both sends were tried and threw, yet the callback returned 0 each time. The log tells this
    // apart from a callback that did nothing.
    EXPECT_EQ(log, (CallLog{"SendDialogMessage", "GetPathFromIDList", "SendDialogMessage"}));

    // A throwing query counts as a failed one: nothing is sent.
    log.clear();
    shell.throwOnSend = false;
    shell.throwOnQuery = true;
    EXPECT_EQ(BrowseCallbackProc(shell, 0x77, kBffmSelChanged, static_cast<std::intptr_t>(kChosen), 0), 0);
    EXPECT_EQ(log, CallLog{"GetPathFromIDList"});
    EXPECT_TRUE(shell.sent.empty());
}

TEST_F(FolderPickerTest, CallbackIgnoresEveryOtherMessage) {
    StartFolder = "C:\\Temp\0"s;
    shell.paths = {{kChosen, "C:\\Temp"}};
    // 0 and 3/4 (validation failed, IUnknown), and the dialog's own set messages.
    for (const std::uint32_t message : {0u, 3u, 4u, kBffmSetStatusText, kBffmSetSelection, 0xFFFFFFFFu}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(BrowseCallbackProc(shell, 0x77, message, static_cast<std::intptr_t>(kChosen), 0), 0);
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zuk::test
