/*
 * Streams an entry's data to a sink in pieces while checking its length and CRC-32 against the
 * directory. EntryData draws pieces from a CompressedReader, passes stored ones straight on and
 * sends others through an Inflater; both ways meet in one lambda that counts, sums and delivers.
 * The sink runs before the CRC is known, so what it received counts only once EntryData returns
 * normally. CheckArchive plans first, which supplies the data offsets, then runs the same reading
 * with a sink that drops everything.
 */
#include "libs/zip/EntryInflater.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "libs/zip/ArchiveTexts.h"

namespace zuk::zip {

namespace {

constexpr std::size_t kChunk = 1 << 16;

[[noreturn]] void Damaged(const std::string& name, const std::string& what) {
    throw ArchiveError(DamagedText("\"" + name + "\" " + what));
}

std::string ZlibCode(int status) {
    switch (status) {
        case Z_NEED_DICT: return "Z_NEED_DICT";
        case Z_STREAM_ERROR: return "Z_STREAM_ERROR";
        case Z_DATA_ERROR: return "Z_DATA_ERROR";
        case Z_MEM_ERROR: return "Z_MEM_ERROR";
        case Z_BUF_ERROR: return "Z_BUF_ERROR";
        case Z_VERSION_ERROR: return "Z_VERSION_ERROR";
        default: return std::to_string(status);
    }
}

// zlib's own words for a failure: its code, and its message when it gave one.
std::string ZlibReason(int status, const z_stream& stream) {
    std::string reason = "zlib: " + ZlibCode(status);
    if (stream.msg) reason += std::string(", ") + stream.msg;
    return reason;
}

class Inflater {
public:
    explicit Inflater(const std::string& name) {
        // Negative window bits mean raw Deflate: ZIP entries carry no zlib header or trailer.
        if (const int status = inflateInit2(&stream_, -MAX_WBITS); status != Z_OK)
            throw ArchiveError("não foi possível descomprimir \"" + name + "\" (" + ZlibReason(status, stream_) + ")");
    }
    // zlib's internal state points back to its z_stream, so the object must stay where it was
    // initialised.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }
    z_stream& Stream() { return stream_; }

private:
    // Zeroed so that inflateInit2 finds no input and picks zlib's default allocator.
    z_stream stream_{};
};

// Pieces of the compressed data, read from the archive as they are needed.
class CompressedReader {
public:
    CompressedReader(const ArchiveSource& archive, const PlannedEntry& item)
        : archive_(archive), at_(item.dataOffset), left_(item.entry.compressedSize), buffer_(kChunk) {}
    bool Done() const { return left_ == 0; }
    // The returned view lies in buffer_ and is overwritten by the next call, so use up one piece
    // before asking for another.
    Bytes Next() {
        // The minimum is taken in 64 bits before narrowing: 150000 bytes come as 65536, 65536 and
        // 18928.
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(left_, buffer_.size()));
        archive_.ReadAt(at_, std::span(buffer_.data(), length));
        at_ += length;
        left_ -= length;
        return Bytes(buffer_.data(), length);
    }

private:
    const ArchiveSource& archive_;
    std::uint64_t at_;
    std::uint64_t left_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace

void EntryData(const ArchiveSource& archive, const PlannedEntry& item, const Sink& sink) {
    const ZipEntry& entry = item.entry;
    const std::string& name = item.name;
    CompressedReader in(archive, item);
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t total = 0;
    const auto take = [&](const std::uint8_t* data, std::size_t size) {
        total += size;
        // Checked before the sink is called, so it never gets more than the stated size, however
        // far the data would expand.
        if (total > entry.size) Damaged(name, "é maior do que o tamanho indicado");
        crc = crc32(crc, data, static_cast<uInt>(size));
        sink(data, size);
    };
    if (entry.method == kStored) {
        while (!in.Done()) {
            const Bytes piece = in.Next();
            take(piece.data(), piece.size());
        }
    } else {
        // Anything not stored is taken as Deflate; ReadableEntry has already refused other
        // methods.
        Inflater inflater(name);
        z_stream& z = inflater.Stream();
        std::vector<std::uint8_t> out(kChunk);
        for (;;) {
            // Refill only when zlib has used up the last piece, since next_in points into the
            // reader's buffer.
            if (z.avail_in == 0 && !in.Done()) {
                const Bytes piece = in.Next();
                z.next_in = const_cast<Bytef*>(piece.data());
                z.avail_in = static_cast<uInt>(piece.size());
            }
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            // Delivered before the status is judged, because the call that ends the stream may
            // also produce the last bytes.
            take(out.data(), out.size() - z.avail_out);
            if (status == Z_STREAM_END) break;
            // Z_BUF_ERROR means no progress was possible; with fresh output room and no input
            // left, the stream was cut short.
            if (status == Z_BUF_ERROR && z.avail_in == 0 && in.Done())
                Damaged(name, "termina antes do fim dos seus dados");
            if (status != Z_OK && status != Z_BUF_ERROR)
                Damaged(name, "tem dados comprimidos inválidos (" + ZlibReason(status, z) + ")");
        }
    }
    // Excess was caught in take, so a difference here means too few bytes.
    if (total != entry.size) Damaged(name, "é menor do que o tamanho indicado");
    if (crc != entry.crc32) Damaged(name, "não confere com o seu CRC-32");
}

ArchivePlan CheckArchive(const ArchiveSource& archive, TargetSystem system) {
    ArchivePlan plan = PlanArchive(archive, system);
    for (const PlannedEntry& item : plan.entries) EntryData(archive, item, [](const std::uint8_t*, std::size_t) {});
    return plan;
}

}  // namespace zuk::zip
