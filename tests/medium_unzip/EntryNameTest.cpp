/*
 * Checks how the raw name bytes of an entry become text, and how that text becomes path parts fit
 * to write. Entries are built by hand, with no archive around them, so each case varies just the
 * name, the UTF-8 flag, the host and the extra field. The SafePath tests start from text that is
 * already decoded and expect either the split parts or an ArchiveError.
 */
#include "libs/zip/EntryName.h"

#include "tests/medium_unzip/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuk::zip {
namespace {

// With the defaults, an unflagged DOS name without extra fields, nothing but code page 437
// applies. 0x800 is bit 11 of the flags, which marks the name as UTF-8.
ZipEntry Named(std::string raw, bool utf8, Host host = Host::Dos, std::string extra = "") {
    ZipEntry entry;
    entry.rawName = std::move(raw);
    entry.flags = utf8 ? 0x800 : 0;
    entry.host = static_cast<std::uint8_t>(host);
    entry.extra = std::move(extra);
    return entry;
}

TEST(DecodeName, ReadsNamesWithoutTheUtf8FlagInCodePage437) {
    // 0x81 u-umlaut, 0x87 c-cedilla, 0xA0 a-acute, 0xE1 sharp s, 0xFF no-break space
    EXPECT_EQ(DecodeName(Named("M\x81sica \x87\xA0\xE1\xFF", false)), "Müsica çáß\u00A0");
    EXPECT_EQ(DecodeName(Named("plain/ascii.txt", false)), "plain/ascii.txt");
}

TEST(DecodeName, TakesUtf8NamesAsTheyAreAndRefusesBrokenOnes) {
    EXPECT_EQ(DecodeName(Named("Relatório ção 😀.txt", true)), "Relatório ção 😀.txt");
    // In order: a lead byte alone, a stray continuation byte, an overlong "/" (0xC0 0xAF gives
    // 0x2F), the surrogate U+D800, U+110000 just past the last code point, and a three-byte
    // sequence cut after two.
    for (const std::string broken : {"\xC3", "a\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(DecodeName(Named(broken, true)), ArchiveError);
    }
}

// zip -r on Linux and macOS, and Python without the flag, store UTF-8 names
// unflagged; Info-ZIP adds the Unicode Path field to names it stores in
// another encoding. The field counts only while its CRC matches the name.
TEST(DecodeName, ReadsUnflaggedNamesAsTheirToolMeantThem) {
    const std::string utf8 = "MeuPrograma/docs/Manual do Usuário.pdf";
    const std::string cp437 = "M\x81sica.txt";
    struct Case {
        const char* what;
        ZipEntry entry;
        std::string name;
    };
    // The á of Usuário is stored as 0xC3 0xA1, which code page 437 reads as U+251C and U+00ED,
    // hence the DOS row. A lone 0x81 is not valid UTF-8, so that name falls back to code page 437
    // even from Unix. In the last row the field's CRC does match, so only the flag's precedence
    // can explain the result.
    const std::vector<Case> cases = {
        {"UTF-8 from a Unix host", Named(utf8, false, Host::Unix), utf8},
        {"UTF-8 from a macOS host", Named(utf8, false, Host::MacOs), utf8},
        {"the same bytes from a DOS host", Named(utf8, false, Host::Dos), "MeuPrograma/docs/Manual do Usu\u251C\u00EDrio.pdf"},
        {"code page 437 from a Unix host", Named(cp437, false, Host::Unix), "Müsica.txt"},
        {"ASCII from a Unix host", Named("padrao.ini", false, Host::Unix), "padrao.ini"},
        {"Unicode Path field", Named(cp437, false, Host::Ntfs, test::UnicodePathExtra("Mùsica.txt", test::Crc(cp437))),
         "Mùsica.txt"},
        {"Unicode Path field with a wrong CRC",
         Named(cp437, false, Host::Ntfs, test::UnicodePathExtra("Outro.txt", test::Crc(cp437) ^ 1)), "Müsica.txt"},
        {"the flag before the field", Named("Relatório.txt", true, Host::Dos, test::UnicodePathExtra("Outro.txt", test::Crc("Relatório.txt"))),
         "Relatório.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeName(c.entry), c.name);
    }
    EXPECT_EQ(DecodeComment("Vers\xC3\xA3o 1", static_cast<std::uint8_t>(Host::Unix)), "Versão 1");
    EXPECT_EQ(DecodeComment("Cora\x87\x84o", static_cast<std::uint8_t>(Host::Dos)), "Coraçäo");
}

TEST(SafePath, SplitsAtEitherSeparatorAndDropsEmptyAndDotParts) {
    struct Case {
        std::string name;
        std::vector<std::string> parts;
        bool isFolder;
    };
    // A trailing separator marks a folder and adds no empty part. The last three rows are near
    // misses: COM10 and console are not device names, and dots inside a longer part do not make it
    // "..".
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
    // Names with no part left, rooted names, colons, any ".." (even "a/..", which would stay
    // inside), parts ending in a dot or space, which Windows strips, device names in either case
    // and with an extension, then reserved and control characters. The literal "a\x01" "b" is
    // split because b is a hex digit and would join the escape.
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
}  // namespace zuk::zip
