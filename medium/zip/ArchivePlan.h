// Everything about an archive that can be judged before a byte is written:
// the directory, every name and where it lands on Windows, names that would
// land on one file, the methods, and every local header with its data bounds.
// What remains is the data itself (EntryInflater.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveSource.h"
#include "EntryName.h"
#include "ZipDirectory.h"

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
// unpacked whole on Windows.
ArchivePlan PlanArchive(const ArchiveSource& archive);

// An entry with its name decoded; throws ArchiveError when this reader
// cannot read its data (encrypted, or compressed with a method other than
// stored and Deflate, named). Its path and data are not yet known.
PlannedEntry ReadableEntry(const ZipEntry& entry);

}  // namespace zuk::zip
