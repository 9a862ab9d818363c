// How a Windows-style command line names the program it starts and the
// arguments it hands over. The launcher composes such lines on every system,
// so both backends read them by this one rule; only how the program text
// maps to a file is theirs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zuk {

// Where the program part of a command line lies.
struct ProgramPart {
    std::string program;  // its text, without the quotes that enclosed it
    std::size_t end = 0;  // where the rest of the line starts: behind the closing quote or the program text
    bool quoted = false;  // the line started with a quote
};

// The program part of a command line (read up to its first NUL, as Windows
// reads it). Blanks and tabs count alike; a leading blank is part of the
// program text, as in Windows' own process creation.
// - A line starting with a quote: the text up to the closing quote (or the
//   end of the line).
// - Otherwise the longest text before the line's first quote that ends in
//   ".exe" (any case) followed by a blank, a tab or the end of the line. The
//   launcher quotes every argument that holds a path, so what comes before
//   the first quote is the program and its blanks; ".exe " inside a folder
//   name ("C:\cópias.exe antigas\...") therefore neither cuts the program
//   short nor lets a file planted beside that folder ("C:\cópias.exe") start
//   in its place, whether the real program is there or not.
// - Without such a text, the text up to the first blank or tab.
ProgramPart FindProgramPart(std::string_view commandLine);

// True for a name with neither a separator nor a drive (libs/text/PathNames.h):
// such a name is looked for along the system's search path for programs.
bool IsBareProgramName(std::string_view program);

// Argument text split as CommandLineToArgvW does it: blanks and tabs
// separate; double quotes group and are dropped; backslashes are literal
// except before a double quote, where 2n give n and the quote delimits, and
// 2n+1 give n and a literal quote; inside a quoted part "" gives a literal
// quote and ends the quoted part. Read up to the first NUL.
std::vector<std::string> SplitArguments(std::string_view text);

// The text before its first NUL (all of it when there is none). Windows reads
// every string it is handed only that far.
std::string_view TextUpToNul(std::string_view text);

// The line handed to the system's process creation: the command line with
// an unquoted program part that holds a blank or a tab put between quotes,
// so that the started program's own splitter finds the same program as the
// launcher did and the same arguments; the rest of the line stays byte for
// byte. Any other line is returned as it is (up to its first NUL).
std::string LineForProcessCreation(std::string_view commandLine, const ProgramPart& part);

}  // namespace zuk
