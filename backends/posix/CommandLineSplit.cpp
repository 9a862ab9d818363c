/*
 * Cuts the line at its first NUL, then separates program and arguments.
 */
#include "backends/posix/CommandLineSplit.h"

namespace zuk {

SplitLine SplitCommandLine(std::string_view line) {
    line = TextUpToNul(line);
    ProgramPart part = FindProgramPart(line);
    return {std::move(part.program), SplitArguments(line.substr(part.end))};
}

}  // namespace zuk
