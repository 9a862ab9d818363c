#include "platform/CommandLineRule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zuk::test {
namespace {

using Files = std::set<std::string, std::less<>>;

// The program files a system would find, by the text that names them.
ProgramFileTest FilesNamed(const Files& files) {
    return [&files](std::string_view candidate) { return files.contains(candidate); };
}

TEST(FindProgramPart, TakesTheLongestExeCandidateThatNamesAFile) {
    const Files none;
    const Files launchers = {R"(C:\cópias.exe antigas\Utils\unzip.exe)",
                             // A shorter file planted beside such a folder.
                             R"(C:\cópias.exe)",
                             R"(/home/zé/setup.exe files/ZUK/zuk.exe)", R"(/home/zé/setup.exe)",
                             R"(D:\x.exe)"};
    const struct {
        std::string line;
        const Files& files;
        std::string program;
        std::string rest;
    } cases[] = {
        // The launcher's own lines, where nothing is found: the first ".exe"
        // that a blank or the end follows, else the first word.
        {R"(notepad.exe "C:\Medium\Readme.txt")", none, "notepad.exe", R"( "C:\Medium\Readme.txt")"},
        {R"(C:\Program Files\Internet Explorer\iexplore.exe "C:\M\Simulador\doc\index.html")", none,
         R"(C:\Program Files\Internet Explorer\iexplore.exe)", R"( "C:\M\Simulador\doc\index.html")"},
        {R"(C:\Medium\Utils\Prolog 5.6.57.exe)", none, R"(C:\Medium\Utils\Prolog 5.6.57.exe)", ""},
        {R"(Z:\tmp\Mídia de teste\Utils\FoxitReader.exe "Z:\tmp\Mídia de teste\Documentos\ZUK.pdf")", none,
         R"(Z:\tmp\Mídia de teste\Utils\FoxitReader.exe)", R"( "Z:\tmp\Mídia de teste\Documentos\ZUK.pdf")"},
        {R"(D:\\Utils\jre-6u3-windows-i586-p.exe)", none, R"(D:\\Utils\jre-6u3-windows-i586-p.exe)", ""},
        {R"(C:\A B\SETUP.EXE /q)", none, R"(C:\A B\SETUP.EXE)", " /q"},
        {R"(C:\my.exes\tool.exe "a b.exe")", none, R"(C:\my.exes\tool.exe)", R"( "a b.exe")"},
        {"C:\\x.exe\ta", none, "C:\\x.exe", "\ta"},
        {"prog.exe.exe a", none, "prog.exe.exe", " a"},
        {R"(tool "a.exe")", none, "tool", R"( "a.exe")"},
        {"cmd /c dir", none, "cmd", " /c dir"},
        {"cmd\t/c", none, "cmd", "\t/c"},
        {"program", none, "program", ""},
        {"", none, "", ""},
        // Leading blanks belong to the program text, as in Windows' process creation.
        {"  notepad.exe x", none, "  notepad.exe", " x"},
        {" x", none, "", " x"},
        // ".exe " inside a folder name: the longest text that names a file wins,
        // not the shorter file planted beside the folder.
        {R"(C:\cópias.exe antigas\Utils\unzip.exe -o "C:\cópias.exe antigas\ZUK.zip")", launchers,
         R"(C:\cópias.exe antigas\Utils\unzip.exe)", R"( -o "C:\cópias.exe antigas\ZUK.zip")"},
        {"/home/zé/setup.exe files/ZUK/zuk.exe", launchers, "/home/zé/setup.exe files/ZUK/zuk.exe", ""},
        // ... and without the planted file, the first candidate still names what was meant.
        {R"(C:\cópias.exe antigas\Utils\FoxitReader.exe x.pdf)", none, R"(C:\cópias.exe)",
         R"( antigas\Utils\FoxitReader.exe x.pdf)"},
        // A candidate inside the arguments is never longer than a file that exists.
        {R"(D:\x.exe "D:\setup.exe files\a.txt")", launchers, R"(D:\x.exe)", R"( "D:\setup.exe files\a.txt")"},
        // A planted shorter file is not taken when the longer one exists; when
        // only the shorter one exists, it is the file the line names.
        {R"(C:\cópias.exe antigas\Utils\none.exe)", launchers, R"(C:\cópias.exe)", R"( antigas\Utils\none.exe)"},
        // A quoted program is the text between the quotes, files or not.
        {R"("C:\A B\x.exe" arg)", launchers, R"(C:\A B\x.exe)", " arg"},
        {R"("C:\A B\x.exe"arg)", none, R"(C:\A B\x.exe)", "arg"},
        {R"("C:\A B\x.exe)", none, R"(C:\A B\x.exe)", ""},
        // Windows reads a line only up to its first NUL.
        {std::string("C:\\x.exe a\0b.exe c", 18), none, "C:\\x.exe", " a"},
        {std::string("C:\\a b.exe\0.exe", 15), none, "C:\\a b.exe", ""},
    };
    for (const auto& c : cases) {
        const ProgramPart part = FindProgramPart(c.line, FilesNamed(c.files));
        EXPECT_EQ(part.program, c.program) << c.line;
        EXPECT_EQ(TextUpToNul(c.line).substr(part.end), c.rest) << c.line;
        EXPECT_EQ(part.quoted, c.line.starts_with('"')) << c.line;
    }
}

TEST(FindProgramPart, AsksAboutLongerCandidatesFirstAndStopsAtTheFirstFile) {
    std::vector<std::string> asked;
    const ProgramPart part = FindProgramPart(R"(C:\a.exe b.exe c.exe d)", [&asked](std::string_view candidate) {
        asked.emplace_back(candidate);
        return candidate == R"(C:\a.exe b.exe)";
    });
    EXPECT_EQ(part.program, R"(C:\a.exe b.exe)");
    EXPECT_EQ(asked, (std::vector<std::string>{R"(C:\a.exe b.exe c.exe)", R"(C:\a.exe b.exe)"}));
}

TEST(IsBareProgramName, OnlyANameWithoutFolderOrDrive) {
    EXPECT_TRUE(IsBareProgramName("notepad.exe"));
    EXPECT_TRUE(IsBareProgramName("Prolog 5.6.57.exe"));
    EXPECT_FALSE(IsBareProgramName(R"(Utils\unzip.exe)"));
    EXPECT_FALSE(IsBareProgramName("C:unzip.exe"));
    EXPECT_FALSE(IsBareProgramName("./unzip.exe"));
}

TEST(SplitArguments, ByTheRulesOfWindowsArgumentSplitter) {
    const struct {
        std::string text;
        std::vector<std::string> arguments;
    } cases[] = {
        {R"( "" b)", {"", "b"}},
        {R"( a\\\"b)", {R"(a\"b)"}},
        {R"( "a\\" b)", {R"(a\)", "b"}},
        {R"( a\\\\"b c")", {R"(a\\b c)"}},
        {R"( a\b\\c\)", {R"(a\b\\c\)"}},
        {R"( "a ""b"" c")", {R"(a "b)", "c"}},
        {R"( """")", {R"(")"}},
        {R"( a"b c"d)", {"ab cd"}},
        {"   a \t  b  ", {"a", "b"}},
        {"\ta\tb\t", {"a", "b"}},
        {"a\vb a\rb", {"a\vb", "a\rb"}},
        {R"( "unterminated arg)", {"unterminated arg"}},
        {" \"two\nlines\" un\nquoted", {"two\nlines", "un\nquoted"}},
        {std::string(" a \"b\0c\" d", 10), {"a", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.text), c.arguments) << c.text;
}

TEST(LineForProcessCreation, QuotesAnUnquotedProgramPartWithBlanksAndKeepsTheRest) {
    const Files none;
    const struct {
        std::string line;
        std::string created;
    } cases[] = {
        {R"(C:\Meus Arquivos\Mídia Zukora\Utils\unzip.exe -o "C:\Meus Arquivos\Mídia Zukora\Simulador\bin\ZUK.zip" -d "C:\Zé\ZUK")",
         R"("C:\Meus Arquivos\Mídia Zukora\Utils\unzip.exe" -o "C:\Meus Arquivos\Mídia Zukora\Simulador\bin\ZUK.zip" -d "C:\Zé\ZUK")"},
        {R"(D:\Utils\Prolog 5.6.57.exe)", R"("D:\Utils\Prolog 5.6.57.exe")"},
        {"C:\\A B\\x.exe\t a  \"b\"\\\\ ", "\"C:\\A B\\x.exe\"\t a  \"b\"\\\\ "},
        // Nothing to quote: the line as it is.
        {R"(D:\Utils\unzip.exe -o "D:\a b.zip")", R"(D:\Utils\unzip.exe -o "D:\a b.zip")"},
        {R"(notepad.exe "D:\Readme.txt")", R"(notepad.exe "D:\Readme.txt")"},
        {R"("C:\A B\x.exe" a)", R"("C:\A B\x.exe" a)"},
        {R"(C:\a"b c.exe x)", R"(C:\a"b c.exe x)"},
        {"", ""},
        // Windows reads only up to the first NUL.
        {std::string("C:\\A B\\x.exe a\0b", 16), "\"C:\\A B\\x.exe\" a"},
    };
    for (const auto& c : cases) {
        const ProgramPart part = FindProgramPart(c.line, FilesNamed(none));
        EXPECT_EQ(LineForProcessCreation(c.line, part), c.created) << c.line;
    }
}

TEST(CannotStartMessage, NamesTheProgramAndTheSystemsReason) {
    EXPECT_EQ(CannotStartMessage(R"(D:\Utils\unzip.exe)", "O sistema não pode encontrar o arquivo especificado."),
              "Não foi possível iniciar \"D:\\Utils\\unzip.exe\": O sistema não pode encontrar o arquivo especificado.");
}

}  // namespace
}  // namespace zuk::test
