// The file that LaunchProgram starts for a command line.
#pragma once

#include <string>

#include "core/interfaces/CommandLineRule.h"
#include "core/interfaces/Platform.h"

namespace zuk {

// The program of a command line: its part of the line (see FindProgramPart)
// and the full path of its file.
struct ProgramFile {
    ProgramPart part;
    std::wstring path;
};

// Finds the program that the command line names: a bare name is looked for
// along the system's search path for programs, a path is taken as it stands.
// Throws PlatformError naming the program when there is no such file.
ProgramFile ResolveProgramFile(const std::string& commandLine);

// The error that ends the launcher when a program cannot be started: the
// program's name and the system's text for the error code.
PlatformError CannotStart(const std::string& program, unsigned long errorCode);

}  // namespace zuk
