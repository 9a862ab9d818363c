// Reads a ZIP archive with minizip: every entry's name, kind and permission
// bits, and every entry's data read through to its end, so that a damaged
// entry (bad checksum, cut short) makes the archive unreadable here just as
// it would stop the unzip tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zuk::mediumcheck {

struct ZipEntry {
    std::string name;            // as stored: "/" separated, maybe with a trailing "/"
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

// Writes one entry's data to a file with the entry's permission bits (0644
// when it has none). False when the entry cannot be read or written.
bool ExtractZipEntry(const std::string& archive, const std::string& entryName, const std::string& file);

}  // namespace zuk::mediumcheck
