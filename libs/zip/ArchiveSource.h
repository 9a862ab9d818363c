// Where the archive's bytes come from: a file read piece by piece, so that an
// archive larger than the address space of a 32-bit program can be read, or
// bytes held in memory. The reader asks only for what it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace zuk::zip {

// Something about the archive that this reader cannot or will not use. The
// text is meant for the user, on the unzip tool's one line of failure and in
// the check's report, where it is the same text.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Bytes = std::span<const std::uint8_t>;

class ArchiveSource {
public:
    virtual ~ArchiveSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills `into` with the bytes at `offset`, which the caller has checked to
    // lie inside Size(). A failure to read throws the system's own error.
    virtual void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const = 0;
};

class MemorySource : public ArchiveSource {
public:
    explicit MemorySource(Bytes bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override;

private:
    Bytes bytes_;
};

}  // namespace zuk::zip
