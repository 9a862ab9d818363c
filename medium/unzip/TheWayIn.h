// The target folder and the way from it to every entry's place, checked
// before anything is written: a link on the way (a symbolic link, or a
// junction on Windows) would carry files out of the folder, and a file where
// a folder must go (or the other way round) would stop the unpacking half
// done.
#pragma once

#include <string>

#include "libs/zip/ArchivePlan.h"
#include "medium/unzip/UnzipSystem.h"

namespace zuk::unzip {

// An entry's path below the target folder, its first `parts` parts, joined
// by the system's separator.
std::string RelativePath(const zip::PlannedEntry& item, std::size_t parts, char separator);
inline std::string RelativePath(const zip::PlannedEntry& item, char separator) {
    return RelativePath(item, item.path.parts.size(), separator);
}

// Throws Failure naming the first place that cannot be used.
void CheckTheWayIn(UnzipSystem& system, const std::string& target, const std::string& shown,
                   const zip::ArchivePlan& plan);

}  // namespace zuk::unzip
