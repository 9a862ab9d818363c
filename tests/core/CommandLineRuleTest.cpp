/*
 * Checks the text rules that take a Windows-style command line apart and put it back together, by
 * comparing results with tables of written-out cases. A line is first divided into a program part
 * and the rest; the rest is what the argument rules read, and the program part, passed along with
 * its line, decides whether quotes must be added before process creation. The tests share no state
 * and can run in any order. A change to one rule can shift the others, since the division's end
 * offset is what separates program from arguments.
 */
#include "core/interfaces/CommandLineRule.h"
#include "core/interfaces/LauncherTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zuk::test {
namespace {

// With no ".exe" before the first quote, the program ends at the first blank instead: "cmd /c dir"
// gives "cmd". The extension matches in either case, as SETUP.EXE shows.
TEST(FindProgramPart, TakesTheLongestExeTextBeforeTheFirstQuote) {
    const struct {
        // An owning string, because the NUL cases need an explicit length: a plain literal would
        // stop at the NUL and never test what follows it.
        std::string line;
        std::string program;
        std::string rest;
    } cases[] = {
        // The launcher's own lines.
        {R"(notepad.exe "C:\Medium\Readme.txt")", "notepad.exe", R"( "C:\Medium\Readme.txt")"},
        {R"(C:\Program Files\Internet Explorer\iexplore.exe "C:\M\Simulador\doc\index.html")",
         R"(C:\Program Files\Internet Explorer\iexplore.exe)", R"( "C:\M\Simulador\doc\index.html")"},
        {R"(C:\Medium\Utils\Prolog 5.6.57.exe)", R"(C:\Medium\Utils\Prolog 5.6.57.exe)", ""},
        {R"(Z:\tmp\Mídia de teste\Utils\FoxitReader.exe "Z:\tmp\Mídia de teste\Documentos\ZUK.pdf")",
         R"(Z:\tmp\Mídia de teste\Utils\FoxitReader.exe)", R"( "Z:\tmp\Mídia de teste\Documentos\ZUK.pdf")"},
        {R"(D:\\Utils\jre-6u3-windows-i586-p.exe)", R"(D:\\Utils\jre-6u3-windows-i586-p.exe)", ""},
        {R"(C:\A B\SETUP.EXE /q)", R"(C:\A B\SETUP.EXE)", " /q"},
        {R"(C:\my.exes\tool.exe "a b.exe")", R"(C:\my.exes\tool.exe)", R"( "a b.exe")"},
        {"C:\\x.exe\ta", "C:\\x.exe", "\ta"},
        {"prog.exe.exe a", "prog.exe.exe", " a"},
        {R"(tool "a.exe")", "tool", R"( "a.exe")"},
        {"cmd /c dir", "cmd", " /c dir"},
        {"cmd\t/c", "cmd", "\t/c"},
        {"program", "program", ""},
        {"", "", ""},
        // Leading blanks belong to the program text, as in Windows' process creation.
        {"  notepad.exe x", "  notepad.exe", " x"},
        {" x", "", " x"},
        // ".exe " inside a folder name neither cuts the program short nor
        // names the shorter file that could be planted beside that folder.
        {R"(C:\cópias.exe antigas\Utils\unzip.exe "C:\cópias.exe antigas\ZUK.zip" -d "C:\a.exe b\ZUK")",
         R"(C:\cópias.exe antigas\Utils\unzip.exe)",
         R"( "C:\cópias.exe antigas\ZUK.zip" -d "C:\a.exe b\ZUK")"},
        {"/home/zé/setup.exe files/ZUK/zuk.exe", "/home/zé/setup.exe files/ZUK/zuk.exe", ""},
        {R"(C:\setup.exe files\ZUK\zuk.exe)", R"(C:\setup.exe files\ZUK\zuk.exe)", ""},
        // ".exe " inside a quoted argument is never part of the program.
        {R"(D:\x.exe "D:\setup.exe files\a.txt")", R"(D:\x.exe)", R"( "D:\setup.exe files\a.txt")"},
        {R"(D:\x.exe -d "a.exe b.exe" c.exe)", R"(D:\x.exe)", R"( -d "a.exe b.exe" c.exe)"},
        // A quoted program is the text between the quotes.
        {R"("C:\A B\x.exe" arg)", R"(C:\A B\x.exe)", " arg"},
        {R"("C:\A B\x.exe"arg)", R"(C:\A B\x.exe)", "arg"},
        {R"("C:\A B\x.exe)", R"(C:\A B\x.exe)", ""},
        // Windows reads a line only up to its first NUL.
        {std::string("C:\\x.exe a\0b.exe c", 18), "C:\\x.exe", " a"},
        {std::string("C:\\a b.exe\0.exe", 15), "C:\\a b.exe", ""},
    };
    for (const auto& c : cases) {
        const ProgramPart part = FindProgramPart(c.line);
        EXPECT_EQ(part.program, c.program) << c.line;
        // The end offset counts from the start of the line, quotes included. For "C:\A B\x.exe"
        // arg the 12 characters of the path sit between quotes at 0 and 13, so end is 14 and "
        // arg" remains. Without the closing quote it must be 13, the line's length; anything
        // larger makes substr throw.
        EXPECT_EQ(TextUpToNul(c.line).substr(part.end), c.rest) << c.line;
        // Only a quote as the very first character makes the program quoted; one further along
        // merely limits the search for ".exe".
        EXPECT_EQ(part.quoted, c.line.starts_with('"')) << c.line;
    }
}

TEST(IsBareProgramName, OnlyANameWithoutFolderOrDrive) {
    EXPECT_TRUE(IsBareProgramName("notepad.exe"));
    EXPECT_TRUE(IsBareProgramName("Prolog 5.6.57.exe"));
    EXPECT_FALSE(IsBareProgramName(R"(Utils\unzip.exe)"));
    // No slash here, yet the drive prefix already ties the name to a folder, the current one of
    // drive C.
    EXPECT_FALSE(IsBareProgramName("C:unzip.exe"));
    EXPECT_FALSE(IsBareProgramName("./unzip.exe"));
}

// Before a quote, each pair of backslashes yields one, and an odd one left over makes the quote
// literal: three and a quote give \". Elsewhere backslashes stay as they are. Inside quotes, a
// doubled quote yields one quote and also ends the quoted stretch, so "a ""b"" c" splits at the
// blank before c. Only spaces and tabs separate arguments.
TEST(SplitArguments, ByTheRulesOfWindowsArgumentSplitter) {
    const struct {
        std::string text;
        // An empty pair of quotes counts as an empty argument, while empty text gives no argument
        // at all.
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

// Given an unquoted path with blanks, CreateProcessW tries the shorter prefixes first, such as
// C:\Meus.exe, so the quotes pin down the file meant. The rest must keep its exact blanks and
// backslashes, since the started program parses that text itself.
TEST(LineForProcessCreation, QuotesAnUnquotedProgramPartWithBlanksAndKeepsTheRest) {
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
        // The part must come from this same line, because its offset means nothing in another.
        const ProgramPart part = FindProgramPart(c.line);
        EXPECT_EQ(LineForProcessCreation(c.line, part), c.created) << c.line;
    }
}

TEST(CannotStartText, NamesTheProgramAndTheSystemsReason) {
    // The reason brings its own full stop, so none is added after it.
    EXPECT_EQ(CannotStartText(R"(D:\Utils\unzip.exe)", "O sistema não pode encontrar o arquivo especificado."),
              "Não foi possível iniciar \"D:\\Utils\\unzip.exe\": O sistema não pode encontrar o arquivo especificado.");
}

}  // namespace
}  // namespace zuk::test
