// Archives written field by field after APPNOTE, small enough to read, with
// the variations that tools produce: ZIP64 fields on small entries, a ZIP64
// end record, bytes in front whose offsets were not adjusted, extra fields,
// other hosts and methods.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zuk::zip::test {

struct TestEntry {
    std::string name;
    std::string data;          // the entry's bytes; deflated here when method is 8
    std::uint16_t method = 0;  // any other method stores the bytes as they are
    std::uint16_t flags = 0;
    std::uint8_t host = 0;
    std::string extra{};       // central and local extra field
    bool zip64 = false;        // sizes and offset in the ZIP64 extra field
    std::uint32_t crcOverride = 0;
    bool spoilCrc = false;
    std::uint32_t attributes = 0;  // external attributes: MS-DOS bits below, a Unix mode above
};

struct ArchiveOptions {
    std::string prefix{};  // put in front, offsets left as they are
    bool zip64End = false;
    std::string comment{};
};

inline std::string RawDeflate(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::uint32_t Crc(const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline void U16(std::string& v, std::uint64_t x) { v += static_cast<char>(x & 0xFF), v += static_cast<char>(x >> 8 & 0xFF); }
inline void U32(std::string& v, std::uint64_t x) { U16(v, x & 0xFFFF), U16(v, x >> 16 & 0xFFFF); }
inline void U64(std::string& v, std::uint64_t x) { U32(v, x & 0xFFFFFFFF), U32(v, x >> 32); }

// Info-ZIP's Unicode Path extra field for a stored name.
inline std::string UnicodePathExtra(const std::string& utf8Name, std::uint32_t crcOfStoredName) {
    std::string field;
    U16(field, 0x7075), U16(field, 5 + utf8Name.size());
    field += '\1';
    U32(field, crcOfStoredName);
    return field + utf8Name;
}

inline std::vector<std::uint8_t> WriteArchive(const std::vector<TestEntry>& entries, const ArchiveOptions& options = {}) {
    std::string out;
    std::string central;
    for (const TestEntry& e : entries) {
        const std::string packed = e.method == 8 ? RawDeflate(e.data) : e.data;
        const std::uint32_t crc = e.spoilCrc ? Crc(e.data) ^ 1 : e.crcOverride ? e.crcOverride : Crc(e.data);
        const std::uint64_t offset = out.size();
        std::string localExtra = e.extra;
        std::string centralExtra = e.extra;
        if (e.zip64) {
            U16(localExtra, 1), U16(localExtra, 16), U64(localExtra, e.data.size()), U64(localExtra, packed.size());
            U16(centralExtra, 1), U16(centralExtra, 24), U64(centralExtra, e.data.size()), U64(centralExtra, packed.size());
            U64(centralExtra, offset);
        }
        const std::uint64_t all = 0xFFFFFFFF;
        U32(out, 0x04034b50), U16(out, e.zip64 ? 45 : 20), U16(out, e.flags), U16(out, e.method), U16(out, 0), U16(out, 0);
        U32(out, crc), U32(out, e.zip64 ? all : packed.size()), U32(out, e.zip64 ? all : e.data.size());
        U16(out, e.name.size()), U16(out, localExtra.size());
        out += e.name + localExtra + packed;

        U32(central, 0x02014b50), U16(central, e.host << 8 | 45), U16(central, e.zip64 ? 45 : 20), U16(central, e.flags);
        U16(central, e.method), U16(central, 0), U16(central, 0), U32(central, crc);
        U32(central, e.zip64 ? all : packed.size()), U32(central, e.zip64 ? all : e.data.size());
        U16(central, e.name.size()), U16(central, centralExtra.size()), U16(central, 0), U16(central, 0), U16(central, 0);
        U32(central, e.attributes), U32(central, e.zip64 ? all : offset);
        central += e.name + centralExtra;
    }
    const std::uint64_t directoryOffset = out.size();
    out += central;
    if (options.zip64End) {
        const std::uint64_t recordOffset = out.size();
        U32(out, 0x06064b50), U64(out, 44), U16(out, 45), U16(out, 45), U32(out, 0), U32(out, 0);
        U64(out, entries.size()), U64(out, entries.size()), U64(out, central.size()), U64(out, directoryOffset);
        U32(out, 0x07064b50), U32(out, 0), U64(out, recordOffset), U32(out, 1);
        U32(out, 0x06054b50), U16(out, 0), U16(out, 0), U16(out, 0xFFFF), U16(out, 0xFFFF);
        U32(out, 0xFFFFFFFF), U32(out, 0xFFFFFFFF);
    } else {
        U32(out, 0x06054b50), U16(out, 0), U16(out, 0), U16(out, entries.size()), U16(out, entries.size());
        U32(out, central.size()), U32(out, directoryOffset);
    }
    U16(out, options.comment.size());
    out = options.prefix + out + options.comment;
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

}  // namespace zuk::zip::test
