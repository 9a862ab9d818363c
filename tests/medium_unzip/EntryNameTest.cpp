#include "EntryName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuk::unzip {
namespace {

ZipEntry Named(std::string raw, bool utf8) {
    ZipEntry entry;
    entry.rawName = std::move(raw);
    entry.utf8Name = utf8;
    return entry;
}

TEST(DecodeName, ReadsNamesWithoutTheUtf8FlagInCodePage437) {
    // 0x81 u-umlaut, 0x87 c-cedilla, 0xA0 a-acute, 0xE1 sharp s, 0xFF no-break space
    EXPECT_EQ(DecodeName(Named("M\x81sica \x87\xA0\xE1\xFF", false)), "Müsica çáß\u00A0");
    EXPECT_EQ(DecodeName(Named("plain/ascii.txt", false)), "plain/ascii.txt");
}

TEST(DecodeName, TakesUtf8NamesAsTheyAreAndRefusesBrokenOnes) {
    EXPECT_EQ(DecodeName(Named("Relatório ção 😀.txt", true)), "Relatório ção 😀.txt");
    for (const std::string broken : {"\xC3", "a\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(DecodeName(Named(broken, true)), ArchiveError);
    }
}

TEST(SafePath, SplitsAtEitherSeparatorAndDropsEmptyAndDotParts) {
    struct Case {
        std::string name;
        std::vector<std::string> parts;
        bool isFolder;
    };
    const std::vector<Case> cases = {
        {"Pasta de cima/Sub pasta/Relatório.txt", {"Pasta de cima", "Sub pasta", "Relatório.txt"}, false},
        {"Pasta\\Windows\\arquivo.txt", {"Pasta", "Windows", "arquivo.txt"}, false},
        {"Pasta/", {"Pasta"}, true},
        {"Pasta\\", {"Pasta"}, true},
        {"./a//b/./c", {"a", "b", "c"}, false},
        {"COM10.txt", {"COM10.txt"}, false},
        {"console.txt", {"console.txt"}, false},
        {"..a/b..c", {"..a", "b..c"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryPath path = SafePath(c.name);
        EXPECT_EQ(path.parts, c.parts);
        EXPECT_EQ(path.isFolder, c.isFolder);
    }
}

TEST(SafePath, RefusesNamesThatLeaveTheFolderOrThatWindowsReadsOtherwise) {
    const std::vector<std::string> names = {"", "/", "./", "/fora.txt", "\\fora.txt", "C:\\fora.txt", "C:/fora.txt", "C:fora.txt",
                                   "a:b", "../fora.txt", "..\\fora.txt", "Pasta/../../fora.txt", "a/..", "..",
                                   "a./b", "a /b", "b.", "CON", "nul.txt", "Pasta/com1", "LPT9.log", "conin$",
                                   "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b", "a\x01" "b", "a\tb"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(SafePath(name), ArchiveError);
    }
}

TEST(SafePath, TheReasonNamesTheEntry) {
    try {
        SafePath("../fora.txt");
        FAIL() << "not refused";
    } catch (const ArchiveError& error) {
        EXPECT_NE(std::string(error.what()).find("\"../fora.txt\""), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace zuk::unzip
