/*
 * Checks how one command line is divided into a program and its arguments, from two directions. A
 * table of fixed lines pins the exact result for given input, including malformed quoting. A round
 * trip then builds lines from known arguments with QuoteForWindows and expects SplitCommandLine to
 * give the same arguments back. The table guards against the quoting helper and the splitter
 * agreeing on the same mistake, which the round trip alone would miss.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "backends/posix/CommandLineSplit.h"
#include "support/WindowsQuoting.h"

namespace zuk::test {
namespace {

using Args = std::vector<std::string>;

// An unquoted program may contain blanks: it runs to an ".exe" that is followed by a blank or the
// end of the line, so the ".exe" in "b.exe.d" does not end it. Before a quote, backslashes pair
// up: three and a quote give one backslash and a literal quote. Inside quotes, a doubled quote
// gives a literal one and ends the quoted part, which is why "a ""b"" c" splits before c.
TEST(SplitCommandLine, ProgramAndArgumentsByWindowsRules) {
    const struct {
        std::string line;
        std::string program;
        Args arguments;
    } cases[] = {
        // The launcher's own command lines.
        {R"(notepad.exe "C:\Medium\Readme.txt")", "notepad.exe", {R"(C:\Medium\Readme.txt)"}},
        {R"(C:\Program Files\Internet Explorer\iexplore.exe "D:\x\index.html")",
         R"(C:\Program Files\Internet Explorer\iexplore.exe)", {R"(D:\x\index.html)"}},
        {R"(C:\Medium\Utils\Prolog 5.6.57.exe)", R"(C:\Medium\Utils\Prolog 5.6.57.exe)", {}},
        {R"(D:\\Utils\jre-6u3-windows-i586-p.exe)", R"(D:\\Utils\jre-6u3-windows-i586-p.exe)", {}},
        {R"(C:\M\Utils\FoxitReader.EXE "C:\M\Documentos\Manual do Usuário.pdf")", R"(C:\M\Utils\FoxitReader.EXE)",
         {R"(C:\M\Documentos\Manual do Usuário.pdf)"}},
        // Where the program ends.
        {"/a/b.exe.d/tool x", "/a/b.exe.d/tool", {"x"}},
        {"/a/b.exe.d/tool", "/a/b.exe.d/tool", {}},
        {R"(C:\a.exe\b.exe y)", R"(C:\a.exe\b.exe)", {"y"}},
        {"prog.exe.exe a", "prog.exe.exe", {"a"}},
        {"unzip -o x", "unzip", {"-o", "x"}},
        {"C:\\x.exe\ta", "C:\\x.exe", {"a"}},
        {"  notepad.exe x", "  notepad.exe", {"x"}},  // leading blanks stay, as Windows keeps them
        {R"("C:\Program Files\x.exe" a)", R"(C:\Program Files\x.exe)", {"a"}},
        {"", "", {}},
        // Argument text.
        {R"(C:\x.exe "" b)", R"(C:\x.exe)", {"", "b"}},
        {R"(C:\x.exe a\\\"b)", R"(C:\x.exe)", {R"(a\"b)"}},
        {R"(C:\x.exe "a\\" b)", R"(C:\x.exe)", {R"(a\)", "b"}},
        {R"(C:\x.exe a\\\\"b c")", R"(C:\x.exe)", {R"(a\\b c)"}},
        {R"(C:\x.exe a\b\\c\)", R"(C:\x.exe)", {R"(a\b\\c\)"}},
        {R"(C:\x.exe "a ""b"" c")", R"(C:\x.exe)", {R"(a "b)", "c"}},
        {R"(C:\x.exe """")", R"(C:\x.exe)", {R"(")"}},
        {R"(C:\x.exe a"b c"d)", R"(C:\x.exe)", {"ab cd"}},
        {"C:\\x.exe   a \t  b  ", "C:\\x.exe", {"a", "b"}},
        {R"(C:\x.exe "unterminated arg)", R"(C:\x.exe)", {"unterminated arg"}},
        {"C:\\x.exe \"two\nlines\" un\nquoted", "C:\\x.exe", {"two\nlines", "un\nquoted"}},
    };
    for (const auto& c : cases) {
        const SplitLine split = SplitCommandLine(c.line);
        EXPECT_EQ(split.program, c.program) << c.line;
        EXPECT_EQ(split.arguments, c.arguments) << c.line;
    }
}

// An empty list must give no arguments, while a single empty string must survive as one. A
// trailing backslash is the delicate case: inside quotes it has to be doubled, or it would turn
// the closing quote into a literal one and swallow what follows.
TEST(SplitCommandLine, HostileArgumentsSurviveARoundTrip) {
    const std::string program = R"(C:\Tools\prog.exe)";
    const std::vector<Args> vectors = {
        {},
        {""},
        {"", ""},
        {"plain", "two words", "tab\there", "new\nline"},
        {R"(C:\Program Files\)", R"(\\server\share\)", R"(\)", R"(\\)", R"(x\)"},
        {R"(say "hi")", R"(")", R"("")", R"(\")", R"(a\\"b)", R"(\\\"\\)"},
        {"$(touch /tmp/x)", "`id`", "; rm -rf x", "a|b&c>d<e", "*", "$HOME", "'single'"},
        {"Manual do Usuário.pdf", "-d", R"(C:\ZUK)"},
        {" leading", "trailing ", "  ", "\t"},
    };
    // Both settings of the quoting switch must lead back to the same arguments.
    for (const bool always : {false, true}) {
        for (const Args& arguments : vectors) {
            std::string line = program;
            // The blank goes before each argument, so an empty list leaves the bare program with
            // nothing after it.
            for (const std::string& argument : arguments) line += " " + QuoteForWindows(argument, always);
            const SplitLine split = SplitCommandLine(line);
            EXPECT_EQ(split.program, program) << line;
            EXPECT_EQ(split.arguments, arguments) << line;
        }
    }
}

}  // namespace
}  // namespace zuk::test
