// The directory of a ZIP archive, read after PKWARE's APPNOTE: the end of
// central directory record, the central directory behind it, and the local
// header in front of each entry's data. Portable: it works on bytes held in
// memory and knows nothing of files or of the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zuk::unzip {

// Something about the archive that this reader cannot or will not use. The
// text is meant for the user, on the tool's one line of failure.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Method : std::uint16_t { Stored = 0, Deflated = 8 };

struct ZipEntry {
    std::string rawName;  // as stored, in the encoding that utf8Name tells
    bool utf8Name = false;  // general-purpose bit 11
    Method method = Method::Stored;
    std::uint32_t crc32 = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeaderOffset = 0;
};

using Bytes = std::span<const std::uint8_t>;

// Every entry of the central directory, in its order. Throws ArchiveError for
// a damaged archive and for what is not supported: several volumes, ZIP64,
// encryption, methods other than stored and deflated.
std::vector<ZipEntry> ReadCentralDirectory(Bytes archive);

// The entry's compressed data, found through its local header.
Bytes EntryData(Bytes archive, const ZipEntry& entry);

}  // namespace zuk::unzip
