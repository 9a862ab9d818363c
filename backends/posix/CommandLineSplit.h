// Splits the launcher's Windows-style command lines into a program and its
// arguments by the one rule of core/interfaces/CommandLineRule.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/interfaces/CommandLineRule.h"

namespace zuk {

struct SplitLine {
    std::string program;
    std::vector<std::string> arguments;
};

// The program part as FindProgramPart finds it; the rest of the line goes to
// SplitArguments. Backslashes are kept.
SplitLine SplitCommandLine(std::string_view line);

}  // namespace zuk
