// The simulator archive read with the medium's own ZIP reader (libs/zip):
// every entry's name, kind and permission bits, and every entry's data read
// through to its CRC-32, so that a damaged entry makes the archive
// unreadable here just as it would stop the unzip tool. On each system the
// archive is judged exactly as the medium's unzip tool there judges it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libs/zip/EntryName.h"

namespace zuk::mediumcheck {

struct ZipEntry {
    std::string name;            // decoded to UTF-8: "/" or "\" separated, maybe with a trailing separator
    bool folder = false;
    bool symlink = false;
    std::uint32_t unixMode = 0;  // permission bits when made on a Unix system, else 0
    std::string head;            // the first bytes of the data (a symbolic link's whole target)
};

struct ZipContents {
    std::string error;  // empty when every entry could be read
    std::vector<ZipEntry> entries;
};

ZipContents ReadZip(const std::string& archive);

// What the medium's unzip tool for `system` (unzip.exe, Utils/unzip) says
// when it refuses the archive, in its own words; empty when it would unpack it.
std::string UnzipToolRefusal(const std::string& archive, zip::TargetSystem system);

// Writes one entry's data to a file with the entry's permission bits (0644
// when it has none). False when the entry cannot be read or written.
bool ExtractZipEntry(const std::string& archive, const std::string& entryName, const std::string& file);

}  // namespace zuk::mediumcheck
