// The menu's built-in form, as the launchers read it at start: a whole menu
// read field by field, and a table of damaged forms, each refused with its
// line and what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "core/menu/Menu.h"

namespace zuk {
namespace {

// Two buttons and the picture; fields parted by tabs.
const std::string kMenu =
    "launcher-menu\t1\n"
    "title\tTools \\\\ Disc\n"
    "caption\tTools\n"
    "client\t4800\t3600\n"
    "button\tguide\t900\t1200\t3000\t495\tRead the Guide\tG\n"
    "document\t3\tcollapse\tEProgramFiles\tL\\\\Browser\\\\b.exe\tL \tQ\tF\tL\\\\Guide.html\tQ\n"
    "button\tsamples\t900\t1800\t3000\t495\tUnpack\t\n"
    "unpack\t1\t3\t\\\\Utils\\\\unzip.exe\t\\\\Samples\\\\s.zip\tMy Samples\tviewer.exe\tChoose:\tStart?\t"
    "Failed.\\r\\nTry again.\n"
    "picture\tPicture1\t-120\t0\t5000\t3700\n"
    "stacking\tsamples\tguide\tPicture1\n"
    "end\n";

// Backslashes in kMenu are escaped twice, once for C++ and once for the form: four in the source
// are two in the text and one in the field that is read.
TEST(MenuText, AWholeMenuIsReadFieldByField) {
    const Menu menu = ReadMenu(kMenu);
    EXPECT_EQ(menu.title, "Tools \\ Disc");
    EXPECT_EQ(menu.caption, "Tools");
    EXPECT_EQ(menu.clientWidth, 4800);
    EXPECT_EQ(menu.clientHeight, 3600);
    ASSERT_EQ(menu.controls.size(), 3u);

    const ControlLayout& guide = menu.Layout(menu.Named("guide"));
    // Ids and tab indexes start at 0, and guide is the first control in the form.
    EXPECT_EQ(guide.id, ControlId{0});
    EXPECT_EQ(guide.tabIndex, 0);
    EXPECT_EQ(guide.kind, ControlKind::PushButton);
    EXPECT_EQ(guide.caption, "Read the Guide");
    EXPECT_EQ(guide.accessKey, "G");
    // The inner parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in std::array{...} would split the macro's arguments.
    EXPECT_EQ((std::array{guide.left, guide.top, guide.width, guide.height}), (std::array{900, 1200, 3000, 495}));
    const ButtonAction& opens = menu.Action(guide.id);
    ASSERT_EQ(opens.kind, ButtonAction::Kind::Document);
    EXPECT_EQ(opens.document.windowStyle, 3);
    EXPECT_EQ(opens.document.rewriting, Rewriting::CollapseBackslashes);
    // After the style and the rewriting, each field of the document record is one piece, its first
    // letter giving the kind and the rest the text. E, L, L, Q, F, L, Q make seven; the third, "L
    // ", is a single blank that parts the program from its quoted argument.
    ASSERT_EQ(opens.document.pieces.size(), 7u);
    EXPECT_EQ(opens.document.pieces[0].kind, PieceKind::EnvironmentValue);
    EXPECT_EQ(opens.document.pieces[0].text, "ProgramFiles");
    EXPECT_EQ(opens.document.pieces[1].text, "\\Browser\\b.exe");
    EXPECT_EQ(opens.document.pieces[3].kind, PieceKind::QuoteCharacter);
    EXPECT_EQ(opens.document.pieces[4].kind, PieceKind::ApplicationFolder);

    const ControlId samples = menu.Named("samples");
    // The button record ends in a tab with nothing after it. That empty last field still counts,
    // and stands for a button without an access key.
    EXPECT_EQ(menu.Layout(samples).accessKey, "");
    const UnpackLaunch& unpack = menu.Action(samples).unpack;
    EXPECT_EQ(menu.Action(samples).kind, ButtonAction::Kind::Unpack);
    EXPECT_EQ(unpack.tool, "\\Utils\\unzip.exe");
    EXPECT_EQ(unpack.archive, "\\Samples\\s.zip");
    EXPECT_EQ(unpack.folderName, "My Samples");
    EXPECT_EQ(unpack.program, "viewer.exe");
    EXPECT_EQ(unpack.prompt, "Choose:");
    EXPECT_EQ(unpack.question, "Start?");
    // The form holds the escapes \r and \n as letters, since a real line break would end the
    // record; reading turns them into the two characters.
    EXPECT_EQ(unpack.warning, "Failed.\r\nTry again.");
    // The two styles stand first in the unpack record, the tool's before the program's.
    EXPECT_EQ(unpack.toolStyle, 1);
    EXPECT_EQ(unpack.programStyle, 3);

    const ControlId picture = menu.Named("Picture1");
    EXPECT_EQ(menu.Layout(picture).kind, ControlKind::Picture);
    EXPECT_EQ(menu.Layout(picture).left, -120);
    EXPECT_EQ(menu.Action(picture).kind, ButtonAction::Kind::NoAction);
    EXPECT_EQ(menu.stacking, (std::vector{samples, menu.Named("guide"), picture}));
    // Looking up a name the menu does not have throws; it gives no default id.
    EXPECT_THROW(menu.Named("cmdreadme"), MenuError);
}

// A line of the good menu replaced (or, with an empty replacement, taken out).
std::string With(const std::string& line, const std::string& instead) {
    std::string text = kMenu;
    const std::size_t at = text.find(line);
    // Stops with the text that was sought when kMenu has changed and a case no longer fits it.
    // Otherwise replace would throw a bare std::out_of_range that does not tell which case is
    // meant.
    if (at == std::string::npos) throw std::logic_error("no such line: " + line);
    text.replace(at, line.size(), instead);
    return text;
}

TEST(MenuText, ADamagedFormIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        std::string text;
        // Need only be part of the error text; some cases leave the line number out.
        const char* message;
    };
    const Case cases[] = {
        {"no menu at all", "", "line 0: the menu ends before its \"end\" record"},
        {"another form", With("launcher-menu\t1\n", "launcher-menu\t2\n"), "line 1: not a launcher menu of version 1"},
        {"cut short", kMenu.substr(0, kMenu.find("stacking")), "the menu ends before its \"end\" record"},
        {"an unknown record", With("caption\tTools\n", "colour\tblue\n"), "line 3: unknown record \"colour\""},
        {"a field too many", With("client\t4800\t3600\n", "client\t4800\t3600\t1\n"),
         "line 4: \"client\" takes 2 fields, not 3"},
        {"a size that is no number", With("client\t4800\t3600\n", "client\t4800\t36x0\n"),
         "line 4: \"36x0\" is not a whole number"},
        {"an action without its button", With("button\tguide\t900\t1200\t3000\t495\tRead the Guide\tG\n", ""),
         "line 5: an action record must follow its button"},
        {"a button without its action", With("unpack\t1\t3", "stacking\t1\t3"), "button \"samples\" has no action"},
        {"an unknown piece", With("\tQ\tF\t", "\tQ\tX\t"), "line 6: unknown piece \"X\""},
        {"an unknown escape", With("Tools \\\\ Disc", "Tools \\q Disc"), "line 2: unknown escape \\q"},
        {"a control left out of the stacking", With("stacking\tsamples\tguide\tPicture1\n", "stacking\tsamples\tguide\n"),
         "the stacking order leaves out a control"},
        {"a control stacked twice", With("stacking\tsamples\tguide\tPicture1\n", "stacking\tguide\tguide\tPicture1\n"),
         "\"guide\" is stacked twice"},
        {"no title", With("title\tTools \\\\ Disc\n", ""), "the menu lacks its title, caption or client size"},
    };
    for (const Case& c : cases) {
        try {
            ReadMenu(c.text);
            // Reached only when ReadMenu accepted the damaged form. It records a failure without
            // ending the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": taken";
        } catch (const MenuError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
            // rfind with position 0 can match only at the very start, so this is a prefix test. It
            // holds for faults of the form as a whole too, such as a missing title.
            EXPECT_EQ(std::string(error.what()).rfind("built-in menu, line ", 0), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace zuk
