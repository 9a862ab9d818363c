#include "libs/zip/ZipDirectory.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "libs/zip/ArchiveTexts.h"

namespace zuk::zip {

void MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    // An empty span may hold a null pointer (an empty central directory is
    // read into an empty vector), which memcpy must not be given even for
    // no bytes at all.
    if (into.empty()) return;
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
}

// On these hosts the mode sits in the upper 16 bits: 0x81A40000 gives 0x81A4, octal 100644, a
// regular file with permissions 644.
std::uint32_t ZipEntry::UnixMode() const {
    return host == static_cast<std::uint8_t>(Host::Unix) || host == static_cast<std::uint8_t>(Host::MacOs)
               ? externalAttributes >> 16
               : 0;
}

namespace {

// Signatures are written as the numbers that U32 yields from little-endian bytes: this one lies in
// the file as 50 4B 05 06.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// The sizes cover the fixed part of each record; names, extra fields and comments follow it and
// are counted separately.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint32_t kAll32 = 0xFFFFFFFF;
constexpr std::uint16_t kAll16 = 0xFFFF;

// Little-endian fields of a block of bytes read from the archive.
class Block {
public:
    Block() = default;
    explicit Block(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::size_t Size() const { return bytes_.size(); }
    // None of the readers checks its range, so callers must compare with Size() or read a block of
    // known length first.
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
    // The upper half is widened before the shift, since shifting a promoted int by 16 could
    // overflow. The bytes 50 4B 03 04 give 0x4B50 | 0x0403 << 16 = 0x04034B50.
    std::uint32_t U32(std::size_t at) const { return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }
    std::uint64_t U64(std::size_t at) const { return U32(at) | static_cast<std::uint64_t>(U32(at + 4)) << 32; }
    std::string Text(std::size_t at, std::size_t length) const {
        return std::string(reinterpret_cast<const char*>(bytes_.data() + at), length);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

bool Fits(const ArchiveSource& archive, std::uint64_t offset, std::uint64_t length) {
    // Subtracts instead of adding, because offset + length could wrap around in 64 bits. For an
    // archive of 100 bytes, offset 90 and length 11 fail, as 11 > 10.
    return offset <= archive.Size() && length <= archive.Size() - offset;
}

constexpr const char* kDirectoryOutside = "o diretório central está fora do arquivo";

[[noreturn]] void Damaged(const std::string& what) {
    throw ArchiveError(DamagedText(what));
}

[[noreturn]] void Split() {
    throw ArchiveError("arquivos ZIP divididos em vários volumes não são suportados");
}

Block Read(const ArchiveSource& archive, std::uint64_t offset, std::uint64_t length, const std::string& what) {
    // Checked before the buffer is made, so that a false length in a damaged archive cannot ask
    // for more memory than the archive is long.
    if (!Fits(archive, offset, length)) Damaged(what);
    // Only a central directory can be this long, and only in a 32-bit program.
    if (length > std::numeric_limits<std::size_t>::max() / 2)
        throw ArchiveError("o diretório central é grande demais para ser lido por este programa");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    archive.ReadAt(offset, bytes);
    return Block(std::move(bytes));
}

struct EndRecord {
    std::uint64_t position = 0;  // of the record that the central directory ends at
    std::uint64_t entries = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;  // as the record states it, bytes in front not counted
    std::string comment;
};

// The end record is the last thing in the archive but for its comment, which
// may itself hold the signature: the last record whose comment fits is it.
std::uint64_t FindEndRecord(const ArchiveSource& archive, const Block& tail, std::uint64_t tailStart) {
    // Must come first: with fewer than 22 bytes the subtractions below would wrap around.
    if (archive.Size() < kEndSize) throw ArchiveError("não é um arquivo ZIP (curto demais)");
    // With the longest tail, 65577 bytes, the search stops at 65577 - 22 - 65535 = 20; an end
    // record further forward could not have a comment reaching the end.
    const std::size_t lowest = tail.Size() - kEndSize > kLongestComment ? tail.Size() - kEndSize - kLongestComment : 0;
    // The test runs before the decrement, so the first place looked at is tail.Size() - 22 and the
    // last is lowest itself.
    for (std::size_t at = tail.Size() - kEndSize + 1; at-- > lowest;) {
        if (tail.U32(at) == kEndSignature && at + kEndSize + tail.U16(at + 20) <= tail.Size()) return tailStart + at;
    }
    throw ArchiveError("não é um arquivo ZIP (o fim do diretório central não foi encontrado)");
}

// The ZIP64 end record: where the locator says, or, with bytes in front, just
// before the locator, where every tool writes it.
std::uint64_t FindZip64End(const ArchiveSource& archive, std::uint64_t locator, std::uint64_t stated) {
    const auto isRecord = [&](std::uint64_t at) {
        return at + kZip64EndSize <= locator &&
               Read(archive, at, 4, "").U32(0) == kZip64EndSignature;
    };
    // The place before the locator is tried first because it holds even when bytes in front make
    // the stated offset wrong. The stated offset serves a record that is longer than 56 bytes.
    if (locator >= kZip64EndSize && isRecord(locator - kZip64EndSize)) return locator - kZip64EndSize;
    if (isRecord(stated)) return stated;
    Damaged("o registro ZIP64 do fim do diretório central não foi encontrado");
}

EndRecord ReadEndRecords(const ArchiveSource& archive) {
    const std::uint64_t size = archive.Size();
    // Long enough for an end record with the longest comment; a shorter archive is read whole.
    const std::uint64_t tailLength = std::min<std::uint64_t>(size, kEndSize + kLongestComment + kZip64LocatorSize);
    const Block tail = Read(archive, size - tailLength, tailLength, "");
    const std::uint64_t end = FindEndRecord(archive, tail, size - tailLength);
    const Block record = Read(archive, end, size - end, "");

    EndRecord found;
    found.position = end;
    found.entries = record.U16(10);
    found.directorySize = record.U32(12);
    found.directoryOffset = record.U32(16);
    found.comment = record.Text(kEndSize, record.U16(20));
    // The disk fields and the count for this disk are kept aside rather than checked at once, as a
    // ZIP64 record may replace them.
    std::uint32_t disk = record.U16(4);
    std::uint32_t directoryDisk = record.U16(6);
    std::uint64_t entriesHere = record.U16(8);

    // Without this guard the subtraction would wrap around for an archive that starts with its end
    // record, such as an empty one.
    if (end >= kZip64LocatorSize) {
        const Block locator = Read(archive, end - kZip64LocatorSize, kZip64LocatorSize, "");
        if (locator.U32(0) == kZip64LocatorSignature) {
            // The first field is the disk that holds the ZIP64 record, the second the number of
            // disks; 0 is accepted there as well as 1.
            if (locator.U32(4) != 0 || locator.U32(16) > 1) Split();
            const std::uint64_t at = FindZip64End(archive, end - kZip64LocatorSize, locator.U64(8));
            const Block zip64 = Read(archive, at, kZip64EndSize, "");
            // The directory now ends at the ZIP64 record. With that record at 1000, its locator at
            // 1056 and the end record at 1076, keeping 1076 would place the directory 76 bytes too
            // far on.
            found.position = at;
            disk = zip64.U32(16);
            directoryDisk = zip64.U32(20);
            entriesHere = zip64.U64(24);
            found.entries = zip64.U64(32);
            found.directorySize = zip64.U64(40);
            found.directoryOffset = zip64.U64(48);
        }
    }
    if (disk != 0 || directoryDisk != 0 || entriesHere != found.entries) Split();
    return found;
}

// The ZIP64 extra field holds, in this order, the values whose 32-bit (or
// 16-bit) field is all ones.
void ApplyZip64Extra(ZipEntry& entry, std::uint32_t& disk) {
    const Block extra(std::vector<std::uint8_t>(entry.extra.begin(), entry.extra.end()));
    const bool needSize = entry.size == kAll32;
    const bool needCompressed = entry.compressedSize == kAll32;
    const bool needOffset = entry.localHeaderOffset == kAll32;
    const bool needDisk = disk == kAll16;
    // An entry whose fields all fit needs no ZIP64 field, and one that is present anyway is
    // ignored.
    if (!needSize && !needCompressed && !needOffset && !needDisk) return;
    for (std::size_t at = 0; at + 4 <= extra.Size();) {
        const std::uint16_t id = extra.U16(at);
        const std::size_t length = extra.U16(at + 2);
        // Leaves the loop for the error at the end, since a value that is needed has not been
        // found.
        if (at + 4 + length > extra.Size()) break;
        if (id == kZip64ExtraId) {
            std::size_t field = at + 4;
            const std::size_t fieldEnd = field + length;
            const auto damagedField = [&] { Damaged("o campo ZIP64 de \"" + entry.rawName + "\" está incompleto"); };
            const auto take64 = [&](std::uint64_t& value) {
                // Values that are not needed take no room in the field: if just size and offset
                // are all ones, size is read from bytes 0 to 7 and the offset from bytes 8 to 15.
                if (field + 8 > fieldEnd) damagedField();
                value = extra.U64(field);
                field += 8;
            };
            if (needSize) take64(entry.size);
            if (needCompressed) take64(entry.compressedSize);
            if (needOffset) take64(entry.localHeaderOffset);
            if (needDisk) {
                if (field + 4 > fieldEnd) damagedField();
                disk = extra.U32(field);
            }
            return;
        }
        at += 4 + length;
    }
    Damaged("\"" + entry.rawName + "\" não tem o campo ZIP64 que o diretório central indica");
}

}  // namespace

ZipDirectory ReadDirectory(const ArchiveSource& archive) {
    const EndRecord end = ReadEndRecords(archive);
    // Keeps the subtraction for directoryStart from wrapping around.
    if (end.directorySize > end.position) Damaged(kDirectoryOutside);

    ZipDirectory directory;
    directory.rawComment = end.comment;
    // The directory ends where the end record begins; what its stated offset
    // falls short of that is the length of what was put in front of the
    // archive.
    directory.directoryStart = end.position - end.directorySize;
    // Example: an end record at 1000 and a size of 200 put the directory at 800. A stated offset
    // of 700 then means 100 bytes in front, and an entry stated at 0 really lies at 100.
    if (end.directoryOffset <= directory.directoryStart) {
        directory.bytesInFront = directory.directoryStart - end.directoryOffset;
    } else if (end.entries == 0 || Read(archive, directory.directoryStart, 4, "").U32(0) != kCentralSignature) {
        Damaged(kDirectoryOutside);
    }
    // Else an offset past the directory's place: zip -fz writing to a pipe
    // states all ones there and no ZIP64 end record. The directory is found
    // where its size puts it, and the entries' own offsets are taken as they are.
    const Block central = Read(archive, directory.directoryStart, end.directorySize, kDirectoryOutside);

    // The stated count is not trusted for memory: a directory of 460 bytes holds at most 10
    // headers of 46 bytes, whatever the count says.
    directory.entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(end.entries, central.Size() / kCentralSize)));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < end.entries; ++i) {
        const std::string number = std::to_string(i + 1);
        if (at + kCentralSize > central.Size() || central.U32(at) != kCentralSignature)
            Damaged("a entrada " + number + " do diretório central não é válida");
        const std::size_t nameLength = central.U16(at + 28);
        const std::size_t extraLength = central.U16(at + 30);
        const std::size_t commentLength = central.U16(at + 32);
        // The three lengths are 16-bit values, so the sum stays small, and next is checked before
        // the name and extra field are copied.
        const std::size_t next = at + kCentralSize + nameLength + extraLength + commentLength;
        if (next > central.Size()) Damaged("a entrada " + number + " passa do diretório central");

        ZipEntry entry;
        entry.host = static_cast<std::uint8_t>(central.U16(at + 4) >> 8);
        entry.flags = central.U16(at + 8);
        entry.method = central.U16(at + 10);
        entry.crc32 = central.U32(at + 16);
        entry.compressedSize = central.U32(at + 20);
        entry.size = central.U32(at + 24);
        std::uint32_t disk = central.U16(at + 34);
        entry.externalAttributes = central.U32(at + 38);
        entry.localHeaderOffset = central.U32(at + 42);
        entry.rawName = central.Text(at + kCentralSize, nameLength);
        entry.extra = central.Text(at + kCentralSize + nameLength, extraLength);
        // Must run before the checks below, which would otherwise look at the all-ones
        // placeholders instead of the real disk, offset and sizes.
        ApplyZip64Extra(entry, disk);
        if (disk != 0) Split();
        // Compares the offset as stated, so the bytes in front are taken off the limit; they are
        // added to the offset just after.
        if (entry.localHeaderOffset >= directory.directoryStart - directory.bytesInFront)
            Damaged("o cabeçalho local de \"" + entry.rawName + "\" está fora do arquivo");
        entry.localHeaderOffset += directory.bytesInFront;
        // Encrypted entries are left out because encryption adds bytes of its own to the stored
        // data.
        if (entry.method == kStored && !entry.Encrypted() && entry.compressedSize != entry.size)
            Damaged("\"" + entry.rawName + "\" não está comprimido, mas os seus dois tamanhos diferem");
        directory.entries.push_back(std::move(entry));
        at = next;
    }
    return directory;
}

std::uint64_t LocateData(const ArchiveSource& archive, const ZipDirectory& directory, const ZipEntry& entry,
                         const std::string& shownName) {
    const std::uint64_t at = entry.localHeaderOffset;
    const std::string missing = "o cabeçalho local de \"" + shownName + "\" não foi encontrado";
    // The limit is the start of the directory, not the end of the file, since local headers and
    // data come before it.
    if (at + kLocalSize > directory.directoryStart) Damaged(missing);
    const Block local = Read(archive, at, kLocalSize, missing);
    if (local.U32(0) != kLocalSignature) Damaged(missing);
    // Of the flags, bit 0 alone, encryption, has to agree. The local sizes are not compared, as
    // they may be zero when they follow the data instead.
    if (local.U16(8) != entry.method || (local.U16(6) & 1) != (entry.flags & 1))
        Damaged("o cabeçalho local de \"" + shownName + "\" não confere com o diretório central");
    // The name and extra lengths come from the local header, because its extra field may differ in
    // length from the central one.
    const std::uint64_t data = at + kLocalSize + local.U16(26) + local.U16(28);
    // The first comparison protects the subtraction in the second from wrapping around.
    if (data > directory.directoryStart || entry.compressedSize > directory.directoryStart - data)
        Damaged("os dados de \"" + shownName + "\" passam do fim do arquivo");
    return data;
}

}  // namespace zuk::zip
