// Unpacks a whole archive into a folder, all or nothing: the directory,
// every name, the way into the folder and every local header are checked
// before the first byte is written; the entries are unpacked into a staging
// folder and move into the target only when every one of them came out
// whole.
#pragma once

#include <string>

#include "medium/unzip/UnzipSystem.h"

namespace zuk::unzip {

// Throws Failure.
void ExtractArchive(const std::string& archive, const std::string& folder, UnzipSystem& system, ToolOutput& output);

}  // namespace zuk::unzip
