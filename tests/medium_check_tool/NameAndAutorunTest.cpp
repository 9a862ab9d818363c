// The name comparisons and autorun readings that medium-check's report
// rests on, on real files where the medium is a folder.
#include <gtest/gtest.h>

#include "tools/medium-check/AutorunFiles.h"
#include "tools/medium-check/MediumTree.h"
#include "tools/medium-check/NameFolding.h"
#include "linux_platform/TempFolder.h"
#include "libs/text/WindowsNameKey.h"

namespace zuk::mediumcheck {
namespace {

const std::string kManual = "Manual do Usu\xC3\xA1rio.pdf";          // á precomposed
const std::string kManualDecomposed = "Manual do Usua\xCC\x81rio.pdf";  // a + combining acute

// Two strengths of comparison: WindowsNameKey ignores case but keeps precomposed and decomposed
// accents apart, while FoldAccents joins these as well.
TEST(NameFolding, AccentsCaseAndDecompositionFoldToOneName) {
    EXPECT_EQ(text::WindowsNameKey("INSTALA\xC3\x87\xC3\x83O"), text::WindowsNameKey("instala\xC3\xA7\xC3\xA3o"));
    EXPECT_EQ(FoldAccents(kManual), FoldAccents("manual do usuario.pdf"));
    EXPECT_EQ(FoldAccents(kManualDecomposed), FoldAccents("manual do usuario.pdf"));
    EXPECT_EQ(FoldAccents("\xC3\xBF"), FoldAccents("Y"));  // ÿ, whose upper case lies outside Latin-1
    EXPECT_NE(text::WindowsNameKey(kManual), text::WindowsNameKey(kManualDecomposed));
    EXPECT_NE(FoldAccents("\xC3\xA6"), FoldAccents("a"));  // æ is no accented a
    // Decoded without a check, these bytes would give (1 << 6) | 1 = 0x41, the letter A, and would
    // then fold to "a".
    EXPECT_NE(FoldAccents("\xC1\x81"), FoldAccents("a"));  // an overlong form is no letter at all
}

TEST(NameFolding, JolietLengthCountsUtf16Units) {
    EXPECT_EQ(Utf16Length(std::string(64, 'a')), 64u);
    // Four bytes of UTF-8, but two characters of one unit each.
    EXPECT_EQ(Utf16Length("\xC3\xA7\xC3\xA3"), 2u);
    EXPECT_EQ(Utf16Length("\xF0\x9F\x93\x80"), 2u);  // outside the BMP: a surrogate pair
    // The combining accent adds a character to the string but no column on the screen.
    EXPECT_EQ(DisplayWidth(kManualDecomposed), DisplayWidth(kManual));
}

// Both views read the same folder, so the case rule must come from the View's system and not from
// the disk. Locate finds the nearest name, and FileProblem turns that result into a message, empty
// when nothing is wrong.
TEST(Locate, WindowsIgnoresCaseLinuxDoesNotAndAccentsCountOnBoth) {
    test::TempFolder medium;
    medium.Write("utils/foxitreader.exe", "MZ");
    medium.Write("Documentos/Manual do Usuario.pdf", "%PDF-");
    const View windows{System::Windows, medium.Path()};
    const View linux{System::Linux, medium.Path()};

    const auto reader = PathParts("\\Utils\\\\FoxitReader.exe");
    // The leading and the doubled backslash leave no empty parts.
    ASSERT_EQ(reader, (std::vector<std::string>{"Utils", "FoxitReader.exe"}));
    EXPECT_EQ(Locate(windows, reader).match, NameMatch::Same);
    EXPECT_EQ(FileProblem(windows, reader, Locate(windows, reader)), "");
    EXPECT_EQ(FileProblem(linux, reader, Locate(linux, reader)),
              "Utils/FoxitReader.exe: na m\xC3\xAD" "dia como utils/foxitreader.exe (caixa diferente)");

    const auto manual = PathParts("Documentos/" + kManual);
    EXPECT_EQ(Locate(windows, manual).match, NameMatch::OtherAccents);
    EXPECT_EQ(Locate(linux, manual).match, NameMatch::OtherAccents);
    EXPECT_EQ(FileProblem(linux, PathParts("Documentos/ZUK.pdf"), Locate(linux, PathParts("Documentos/ZUK.pdf"))),
              "falta Documentos/ZUK.pdf");
    // The name matches, yet a folder found where a file is wanted is still reported.
    EXPECT_EQ(FileProblem(windows, PathParts("Documentos"), Locate(windows, PathParts("Documentos"))),
              "Documentos \xC3\xA9 uma pasta, n\xC3\xA3o um arquivo");
}

TEST(AutorunInf, KeysOfTheAutorunSectionOnlyInAnyCaseAndEncoding) {
    // An open key also stands under [Other], so a reader that ignored sections could return x.exe.
    // Keys come back in lower case, and the spaces around names and values are dropped.
    const auto keys = AutorunKeys("; comment\r\n[Other]\r\nopen=x.exe\r\n[AutoRun]\r\n Open = Setup.exe \r\nICON=Setup.exe,0\r\n");
    EXPECT_EQ(keys.at("open"), "Setup.exe");
    EXPECT_EQ(keys.at("icon"), "Setup.exe,0");

    const std::u16string text = u"[autorun]\r\nopen=Instala\u00e7\u00e3o.exe\r\n";
    // The byte order mark FF FE announces UTF-16 with the low byte first, so U+00E7 is appended
    // below as E7 00 and must come back as the UTF-8 bytes C3 A7.
    std::string utf16le = "\xFF\xFE";
    for (char16_t c : text) {
        utf16le += static_cast<char>(c & 0xFF);
        utf16le += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(AutorunKeys(utf16le).at("open"), "Instala\xC3\xA7\xC3\xA3o.exe");
}

TEST(AutorunInf, IconFileDropsItsIndexAndQuotes) {
    EXPECT_EQ(IconFile("Setup.exe,0"), "Setup.exe");
    EXPECT_EQ(IconFile("\"Icones\\Zukora.ico\",-1"), "Icones\\Zukora.ico");
    // What follows the comma is no number, so it stays part of the file name.
    EXPECT_EQ(IconFile("a,b.ico"), "a,b.ico");
    EXPECT_EQ(IconFile("Zukora.ico"), "Zukora.ico");
}

TEST(AutorunSh, StartsSetupOnlyWhenItNamesSetupItself) {
    EXPECT_TRUE(ScriptStartsSetup("#!/bin/sh\nexec \"$(dirname \"$0\")/Setup\" \"$@\"\n"));
    EXPECT_TRUE(ScriptStartsSetup("./Setup"));
    // Setup in a shell comment does not count, and neither does Setup.exe, which is another file.
    EXPECT_FALSE(ScriptStartsSetup("#!/bin/sh\n# starts Setup\nwine Setup.exe\n"));
    EXPECT_FALSE(ScriptStartsSetup("./SetupAntigo\n"));
}

}  // namespace
}  // namespace zuk::mediumcheck
