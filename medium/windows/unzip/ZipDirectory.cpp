/*
 * Parses a ZIP archive held in memory and hands out views of its entries' compressed data.
 * ReadCentralDirectory finds the end record by searching backwards, checks the directory's bounds
 * against it and walks the entries, throwing at the first one that is damaged or unsupported.
 * EntryData later takes one of those entries, with the same archive bytes, and follows its offset
 * to the local header and the data behind it. Reader decodes the fields for both and owns no
 * bytes, so the archive must outlive it and every returned span.
 */
#include "ZipDirectory.h"

#include <algorithm>

namespace zuk::unzip {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
// The comment's length is a 16-bit field, which bounds how far back the end record can lie.
constexpr std::size_t kLongestComment = 0xFFFF;

constexpr std::uint16_t kFlagEncrypted = 1u << 0;
constexpr std::uint16_t kFlagStrongEncryption = 1u << 6;
constexpr std::uint16_t kFlagUtf8 = 1u << 11;

// Little-endian fields at fixed offsets, every read checked against the end.
class Reader {
public:
    explicit Reader(Bytes bytes) : bytes_(bytes) {}

    // Subtracts instead of adding, so huge values cannot wrap around: with 100 bytes, offset 90
    // and length 20, it compares 20 with 10 and refuses. The first test keeps the subtraction from
    // going below zero.
    bool Fits(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Neither this nor U32 nor Text checks bounds; the caller must have shown that the range lies
    // inside the bytes.
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
    // The upper half is widened before the shift, which would otherwise run into the sign bit of
    // an int.
    std::uint32_t U32(std::size_t at) const { return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }
    std::string Text(std::size_t at, std::size_t length) const {
        return std::string(reinterpret_cast<const char*>(bytes_.data() + at), length);
    }

private:
    Bytes bytes_;
};

[[noreturn]] void Damaged(const std::string& what) {
    throw ArchiveError("arquivo ZIP danificado: " + what);
}

// The end record is the last thing in the archive but for its comment, which
// may itself hold the signature: the last record whose comment fits is it.
std::size_t FindEndRecord(const Reader& in, std::size_t size) {
    if (size < kEndSize) throw ArchiveError("não é um arquivo ZIP (curto demais)");
    const std::size_t lowest = size - kEndSize > kLongestComment ? size - kEndSize - kLongestComment : 0;
    // The decrement follows the comparison, so the body sees size - 22 first and lowest last, and
    // the unsigned index is never used below zero. With 100000 bytes it runs from 99978 down to
    // 34443. Every position leaves room for a whole record, so the fixed fields can be read.
    for (std::size_t at = size - kEndSize + 1; at-- > lowest;) {
        if (in.U32(at) == kEndSignature && at + kEndSize + in.U16(at + 20) <= size) return at;
    }
    throw ArchiveError("não é um arquivo ZIP (o fim do diretório central não foi encontrado)");
}

}  // namespace

std::vector<ZipEntry> ReadCentralDirectory(Bytes archive) {
    const Reader in(archive);
    const std::size_t end = FindEndRecord(in, archive.size());

    const std::uint16_t disk = in.U16(end + 4);
    const std::uint16_t directoryDisk = in.U16(end + 6);
    const std::uint16_t entriesHere = in.U16(end + 8);
    const std::uint16_t entries = in.U16(end + 10);
    const std::uint32_t directorySize = in.U32(end + 12);
    const std::uint32_t directoryOffset = in.U32(end + 16);

    // These all-ones values mark fields whose real value is in a ZIP64 record. An archive with
    // exactly 65535 entries is refused along with them.
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
        throw ArchiveError("arquivos ZIP64 não são suportados");
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries)
        throw ArchiveError("arquivos ZIP divididos em vários volumes não são suportados");
    // The directory must also end before the end record starts. The sum is taken in 64 bits, since
    // two 32-bit fields could wrap to a small number and pass.
    if (!in.Fits(directoryOffset, directorySize) || directoryOffset + std::uint64_t{directorySize} > end)
        Damaged("o diretório central está fora do arquivo");

    std::vector<ZipEntry> found;
    found.reserve(entries);
    std::size_t at = directoryOffset;
    const std::size_t directoryEnd = directoryOffset + std::size_t{directorySize};
    for (std::uint16_t i = 0; i < entries; ++i) {
        // The size test comes first, so that the signature and the fixed fields below are read
        // only when all 46 bytes lie inside the directory.
        if (at + kCentralSize > directoryEnd || in.U32(at) != kCentralSignature)
            Damaged("a entrada " + std::to_string(i + 1) + " do diretório central não é válida");
        const std::uint16_t flags = in.U16(at + 8);
        const std::uint16_t method = in.U16(at + 10);
        const std::size_t nameLength = in.U16(at + 28);
        const std::size_t extraLength = in.U16(at + 30);
        const std::size_t commentLength = in.U16(at + 32);
        const std::size_t next = at + kCentralSize + nameLength + extraLength + commentLength;
        // Checked before the name is copied, as the three lengths come from the archive and Text
        // does not check.
        if (next > directoryEnd) Damaged("a entrada " + std::to_string(i + 1) + " passa do diretório central");

        ZipEntry entry;
        entry.rawName = in.Text(at + kCentralSize, nameLength);
        entry.utf8Name = (flags & kFlagUtf8) != 0;
        entry.crc32 = in.U32(at + 16);
        entry.compressedSize = in.U32(at + 20);
        entry.size = in.U32(at + 24);
        entry.localHeaderOffset = in.U32(at + 42);
        if (in.U16(at + 34) != 0) throw ArchiveError("arquivos ZIP divididos em vários volumes não são suportados");
        if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
            entry.localHeaderOffset == 0xFFFFFFFF)
            throw ArchiveError("arquivos ZIP64 não são suportados");
        if (flags & (kFlagEncrypted | kFlagStrongEncryption))
            throw ArchiveError("\"" + entry.rawName + "\" está cifrado, e arquivos cifrados não são suportados");
        // Compared as a plain number before the cast, so an entry's Method holds only one of the
        // two named values.
        if (method != static_cast<std::uint16_t>(Method::Stored) &&
            method != static_cast<std::uint16_t>(Method::Deflated))
            throw ArchiveError("\"" + entry.rawName + "\" usa o método de compressão " + std::to_string(method) +
                               ", que não é suportado");
        entry.method = static_cast<Method>(method);
        // Stored data is the file itself, so one size must serve for both.
        if (entry.method == Method::Stored && entry.compressedSize != entry.size)
            Damaged("\"" + entry.rawName + "\" não está comprimido, mas os seus dois tamanhos diferem");
        found.push_back(std::move(entry));
        at = next;
    }
    return found;
}

// Returns a view into the archive, not a copy. The bounds are checked against the end of the
// archive.
Bytes EntryData(Bytes archive, const ZipEntry& entry) {
    const Reader in(archive);
    const std::uint64_t at = entry.localHeaderOffset;
    if (!in.Fits(at, kLocalSize) || in.U32(static_cast<std::size_t>(at)) != kLocalSignature)
        Damaged("o cabeçalho local de \"" + entry.rawName + "\" não foi encontrado");
    const std::size_t local = static_cast<std::size_t>(at);
    // The name and extra lengths come from the local header, whose extra field may differ in
    // length from the central one. A header at 100 with a 5-byte name and 9 extra bytes puts the
    // data at 144. The compressed size is still the central directory's.
    const std::uint64_t data = at + kLocalSize + in.U16(local + 26) + in.U16(local + 28);
    if (!in.Fits(data, entry.compressedSize)) Damaged("os dados de \"" + entry.rawName + "\" passam do fim do arquivo");
    return archive.subspan(static_cast<std::size_t>(data), static_cast<std::size_t>(entry.compressedSize));
}

}  // namespace zuk::unzip
