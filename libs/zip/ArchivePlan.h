// Everything about an archive that can be judged before a byte is written:
// the directory, every name and where it lands on the system it is unpacked
// on, names that would land on one file there, what each entry is (a file, a
// folder by its name or by its attributes, or on Linux a symbolic link,
// which is refused), the methods, and every local header with its data
// bounds.
// What remains is the data itself (EntryInflater.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libs/zip/ArchiveSource.h"
#include "libs/zip/EntryName.h"
#include "libs/zip/ZipDirectory.h"

namespace zuk::zip {

struct PlannedEntry {
    ZipEntry entry;
    std::string name;  // decoded, UTF-8, as shown to the user
    EntryPath path;
    std::uint64_t dataOffset = 0;
};

struct ArchivePlan {
    ZipDirectory directory;
    std::vector<PlannedEntry> entries;  // in the central directory's order
};

// Throws ArchiveError with the first reason that the archive cannot be
// unpacked whole on `system`.
ArchivePlan PlanArchive(const ArchiveSource& archive, TargetSystem system = TargetSystem::Windows);

// A folder by its attributes, without a trailing separator: the MS-DOS
// directory bit or a Unix folder mode, on an entry that holds no data.
bool MarkedAsFolder(const ZipEntry& entry);

// The Unix mode says symbolic link: the data is the link's target.
bool IsSymbolicLink(const ZipEntry& entry);

// An entry with its name decoded; throws ArchiveError when this reader
// cannot read its data (encrypted, or compressed with a method other than
// stored and Deflate, named). Its path and data are not yet known.
PlannedEntry ReadableEntry(const ZipEntry& entry);

}  // namespace zuk::zip
