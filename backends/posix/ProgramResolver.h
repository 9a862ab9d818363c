// Decides which file on this system runs for the program a command line
// names. A medium built for Windows carries its Linux tools beside the
// Windows ones, under the same name without ".exe"; the two system programs
// that the launcher names for documents become the desktop's default
// application for the document.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/posix/CommandLineSplit.h"

namespace zuk {

// What is to be started: the file, and the argument vector it gets
// (its first element is the file itself).
struct LaunchPlan {
    std::string file;
    std::vector<std::string> argv;
};

// Why the file at a path cannot be run natively, as a text for a message;
// nothing when it can. Natively runnable: executable for us and starting
// with the ELF magic or "#!" (a Windows executable with an execute bit, as
// on some mounted media, is not).
std::optional<std::string> WhyNotRunnable(const std::string& path);

// The first natively runnable file of that name in the folders of a
// PATH-style list (an empty entry is the current folder).
std::optional<std::string> FindOnSearchPath(std::string_view name, std::string_view searchPath);

// The file tried in place of a program named with ".exe" (any case) that does
// not run natively: the same path without ".exe". Nothing for other names.
std::optional<std::string> NativeSibling(std::string_view program);

// Resolves a program and its arguments, both already in "/" form. The first
// rule that matches wins:
// - a name without a folder: the file of that name on the search path;
// - a path: the file itself when it runs natively, else the same path
//   without its ".exe" when that runs natively;
// - a program whose file name is one of the system's document viewers
//   (notepad.exe, iexplore.exe), in any folder: xdg-open with the arguments;
// - anything else throws PlatformError naming the program and the reason.
LaunchPlan ResolveProgram(const std::string& program, const std::vector<std::string>& arguments,
                          std::string_view searchPath);

// A Windows-style command line as this system reads it: split by the
// launcher's rule, then every backslash of the program and of each argument
// mapped to "/". Nothing is looked up.
SplitLine ReadLaunchLine(std::string_view commandLine);

// The whole road from a Windows-style command line to what is started:
// read by ReadLaunchLine, then resolved by ResolveProgram.
LaunchPlan PlanLaunch(std::string_view commandLine, std::string_view searchPath);

}  // namespace zuk
