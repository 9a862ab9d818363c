// The directory of a ZIP archive, read after PKWARE's APPNOTE as the common
// tools write it: the end of central directory record, the ZIP64 end record
// and its locator when there is one, the central directory, and the local
// header in front of each entry's data. Bytes in front of the archive (a
// self-extracting stub, padding) whose offsets were not adjusted are allowed
// for, as Info-ZIP's unzip does. Portable: it knows nothing of the system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libs/zip/ArchiveSource.h"

namespace zuk::zip {

// The upper byte of "version made by".
enum class Host : std::uint8_t { Dos = 0, Unix = 3, Ntfs = 10, Vfat = 14, MacOs = 19 };

struct ZipEntry {
    std::string rawName;  // as stored; EntryName.h tells its encoding
    std::string extra;    // the central header's extra field
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint8_t host = 0;
    std::uint32_t crc32 = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeaderOffset = 0;  // from the start of the file, bytes in front included
    std::uint32_t externalAttributes = 0;

    bool Utf8Flag() const { return (flags & 0x0800) != 0; }
    bool Encrypted() const { return (flags & 0x0041) != 0; }
    // The Unix file mode of an archive made on a Unix-like host, else 0.
    std::uint32_t UnixMode() const;
};

struct ZipDirectory {
    std::vector<ZipEntry> entries;  // in the central directory's order
    std::string rawComment;
    std::uint64_t bytesInFront = 0;
    std::uint64_t directoryStart = 0;  // where the central directory really lies in the file
};

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Throws ArchiveError for what is not an archive, a damaged directory and an
// archive split over several volumes.
ZipDirectory ReadDirectory(const ArchiveSource& archive);

// Where an entry's compressed data lies, found through its local header,
// which must be whole, agree with the central directory and leave the data
// inside the archive, before the central directory. Throws ArchiveError.
std::uint64_t LocateData(const ArchiveSource& archive, const ZipDirectory& directory, const ZipEntry& entry,
                         const std::string& shownName);

}  // namespace zuk::zip
