// The system services of the platform interface on Linux, free of any
// toolkit: the application folder, starting programs, the environment and
// file lookups. The launcher's window part builds on these.
#pragma once

#include <cstdint>
#include <string>

namespace zuk {

// Folder of the running launcher (ExecutableFolder in libs/posix). Throws
// PlatformError with the launcher's text and the system's reason.
std::string LauncherFolder();

// Starts the program of a Windows-style command line (see ProgramResolver.h
// for how it is found) and returns its process ID without waiting. Throws
// PlatformError naming the program and the reason when it cannot start.
std::int32_t LaunchCommandLine(const std::string& commandLine, int windowStyle);

// Value of an environment variable; empty text when it is not set.
std::string EnvironmentValue(const std::string& name);

// True for a regular file (symbolic links followed) that is not hidden: its
// file name does not start with ".". Backslashes in the path count as "/".
// A path that leads nowhere is false; a lookup that the system refuses
// (e.g. a folder we may not search) throws PlatformError.
bool NormalFileExists(const std::string& path);

}  // namespace zuk
