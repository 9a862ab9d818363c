// The unzip tool as both systems run it: unzip ARCHIVE [-d FOLDER].
// Unpacks every entry of ARCHIVE into FOLDER (the current folder without
// -d), all or nothing, creating folders as needed, replacing the archive's
// files that are there and keeping the others, and never stops to ask:
// Setup waits for it. Lists each entry as it goes; on failure writes one
// line saying why to the standard error, shows it where the user sees it,
// leaves FOLDER as it was and ends with a non-zero status (ExitStatus).
#pragma once

#include <string>
#include <vector>

#include "medium/unzip/UnzipSystem.h"

namespace zuk::unzip {

// The arguments after the program's name, UTF-8. Returns the exit status.
int RunUnzipTool(const std::vector<std::string>& arguments, UnzipSystem& system, ToolOutput& output);

}  // namespace zuk::unzip
