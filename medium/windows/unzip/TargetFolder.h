// The target folder and the way from it to every entry's place, checked
// before anything is written: a junction or symbolic link on the way would
// carry files out of the folder, and a file where a folder must go (or the
// other way round) would stop the unpacking half done.
#pragma once

#include <string>

#include "ArchivePlan.h"

namespace zuk::unzip {

// The folder as an absolute path in the \\?\ form: no length limit, and no
// rewriting of names by the path parser.
std::wstring ExtendedFolder(const std::wstring& folder);

// An entry's path below the target folder, with backslashes.
std::wstring RelativePath(const zip::PlannedEntry& item, std::size_t parts);
inline std::wstring RelativePath(const zip::PlannedEntry& item) { return RelativePath(item, item.path.parts.size()); }

// Throws Failure naming the first place that cannot be used.
void CheckTheWayIn(const std::wstring& target, const std::wstring& shown, const zip::ArchivePlan& plan);

// What is at a path: nothing, a file, a folder, or a junction or link.
enum class Found { Nothing, File, Folder, Link };
// Throws Failure with the system's reason when the path cannot be examined.
Found Examine(const std::wstring& path, const std::wstring& shown);

}  // namespace zuk::unzip
