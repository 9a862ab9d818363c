// Which file a command line starts. Windows' own rule guesses at every blank
// of an unquoted program path ("C:\Program.exe" before "C:\Program Files\...");
// the launcher instead takes exactly the file whose name the text spells.
// Portable on purpose, so the rule can be checked on any system.
#pragma once

#include <string>
#include <string_view>

namespace zuk {

// The program part of a command line: the text between the quotes when the
// line starts with one; otherwise up to and including the first ".exe" (any
// case) followed by a blank or the end; without such a ".exe", up to the
// first blank.
std::string ProgramNameOf(std::string_view commandLine);

// True for a name with neither a backslash, a slash nor a colon: such a name
// is looked for along the system's search path for programs.
bool IsBareProgramName(std::string_view program);

}  // namespace zuk
