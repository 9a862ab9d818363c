// Splits the launcher's Windows-style command lines into a program and its
// arguments, the way Windows itself finds them in an unquoted line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zuk {

struct SplitLine {
    std::string program;
    std::vector<std::string> arguments;
};

// The program is the text up to and including the first ".exe" (any case)
// that a blank or the end of the line follows, so an unquoted program path
// may hold blanks; without such an ".exe" it ends at the first blank. A
// program in double quotes ends at the closing quote. The rest of the line,
// behind the blank, goes to SplitArguments. Backslashes are kept.
SplitLine SplitCommandLine(std::string_view line);

// Argument text split as CommandLineToArgvW does it: blanks and tabs
// separate; double quotes group and are dropped; backslashes are literal
// except before a double quote, where 2n give n and the quote delimits, and
// 2n+1 give n and a literal quote; inside a quoted part "" gives a literal
// quote and ends the quoted part.
std::vector<std::string> SplitArguments(std::string_view text);

}  // namespace zuk
