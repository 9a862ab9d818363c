// What an entry's stored name means on this side: its text, and the folder
// path below the target folder that it stands for, or why it has none.
// Portable, so that the rules can be read and exercised without Windows.
#pragma once

#include <string>
#include <vector>

#include "ZipDirectory.h"

namespace zuk::unzip {

// The stored name as UTF-8: as it is with general-purpose bit 11, else read
// in code page 437, the one APPNOTE gives for names without that bit.
// Throws ArchiveError for a bit-11 name that is not valid UTF-8.
std::string DecodeName(const ZipEntry& entry);

struct EntryPath {
    std::vector<std::string> parts;  // folder names, then the file's own name; UTF-8
    bool isFolder = false;           // the stored name ends in a separator
};

// The parts of a decoded name, separated by '/' or '\' (archives made on
// Windows use either). Throws ArchiveError for a name that would land
// outside the target folder or that Windows would take for something else:
// absolute, with a drive or any ':', a ".." part, a part ending in a dot or
// a blank (Windows drops those, so two names could meet), a reserved device
// name, characters Windows forbids in names, or nothing at all.
EntryPath SafePath(const std::string& decodedName);

}  // namespace zuk::unzip
