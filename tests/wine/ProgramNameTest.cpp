#include "platform/windows/ProgramName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zuk {
namespace {

struct ProgramCase {
    const char* commandLine;
    const char* program;
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.commandLine; }

class ProgramNameOfTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramNameOfTest, TakesTheFileTheLineSpells) {
    EXPECT_EQ(ProgramNameOf(GetParam().commandLine), GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(
    LaunchLines, ProgramNameOfTest,
    testing::Values(ProgramCase{R"(notepad.exe "C:\Medium\Readme.txt")", "notepad.exe"},
                    // Blanks inside the program path, which Windows' own rule would cut at.
                    ProgramCase{R"(C:\Program Files\Internet Explorer\iexplore.exe "C:\M\Simulador\doc\index.html")",
                                R"(C:\Program Files\Internet Explorer\iexplore.exe)"},
                    ProgramCase{R"(C:\Medium\Utils\Prolog 5.6.57.exe)", R"(C:\Medium\Utils\Prolog 5.6.57.exe)"},
                    ProgramCase{
                        R"(Z:\tmp\Mídia de teste\Utils\FoxitReader.exe "Z:\tmp\Mídia de teste\Documentos\ZUK.pdf")",
                        R"(Z:\tmp\Mídia de teste\Utils\FoxitReader.exe)"},
                    // A drive root doubles the backslash; the line goes on unchanged.
                    ProgramCase{R"(D:\\Utils\jre-6u3-windows-i586-p.exe)", R"(D:\\Utils\jre-6u3-windows-i586-p.exe)"},
                    // Any case; ".exe" counts only before a blank or the end.
                    ProgramCase{R"(C:\A B\SETUP.EXE /q)", R"(C:\A B\SETUP.EXE)"},
                    ProgramCase{R"(C:\tools.exe files\run.exe -x)", R"(C:\tools.exe)"},  // the first one ends it
                    ProgramCase{R"(C:\my.exes\tool.exe "a b.exe")", R"(C:\my.exes\tool.exe)"},
                    // Without such an ".exe", the first blank ends the program.
                    ProgramCase{R"(tool "a.exe")", "tool"}, ProgramCase{"cmd /c dir", "cmd"},
                    ProgramCase{"program", "program"}, ProgramCase{"", ""},
                    // A quoted program is the text between the quotes.
                    ProgramCase{R"("C:\A B\x.exe" arg)", R"(C:\A B\x.exe)"},
                    ProgramCase{R"("C:\A B\x.exe)", R"(C:\A B\x.exe)"}));

TEST(IsBareProgramName, OnlyANameWithoutFolderOrDrive) {
    EXPECT_TRUE(IsBareProgramName("notepad.exe"));
    EXPECT_TRUE(IsBareProgramName("Prolog 5.6.57.exe"));
    EXPECT_FALSE(IsBareProgramName(R"(Utils\unzip.exe)"));
    EXPECT_FALSE(IsBareProgramName("C:unzip.exe"));
    EXPECT_FALSE(IsBareProgramName("./unzip.exe"));
}

}  // namespace
}  // namespace zuk
