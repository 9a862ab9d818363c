// The file that LaunchProgram starts for a command line.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace zuk {

// Full path of the program that the command line names first (see
// ProgramNameOf): a bare name is looked for along the system's search path
// for programs, a path is taken as it stands. Throws PlatformError naming
// the program when there is no such file.
std::wstring ResolveProgramFile(const std::string& commandLine);

// The error that ends the launcher when a program cannot be started: the
// program's name and the system's text for the error code.
PlatformError CannotStart(const std::string& program, unsigned long errorCode);

}  // namespace zuk
