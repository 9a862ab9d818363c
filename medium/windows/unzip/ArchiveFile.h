// The archive file read piece by piece at any offset, so that archives past
// 4 GiB are read by the 32-bit tool too. Read failures end the tool with the
// system's reason.
#pragma once

#include <string>

#include "libs/zip/ArchiveSource.h"
#include "libs/windows/WinHandles.h"

namespace zuk::unzip {

class ArchiveFile : public zip::ArchiveSource {
public:
    // `shown` is the path as the user gave it, UTF-8.
    ArchiveFile(const std::wstring& path, const std::string& shown);
    std::uint64_t Size() const override { return size_; }
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override;

private:
    std::string shown_;
    FileHandle file_;
    std::uint64_t size_ = 0;
};

}  // namespace zuk::unzip
