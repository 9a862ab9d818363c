/*
 * Opens an archive for reading and serves any stretch of it by offset. The constructor opens the
 * file and takes its size once; ReadAt then fills the caller's whole buffer or fails with the path
 * as the user gave it.
 */
#include "medium/windows/unzip/ArchiveFile.h"

#include <algorithm>

#include "medium/unzip/Failure.h"
#include "libs/windows/WideText.h"

namespace zuk::unzip {

ArchiveFile::ArchiveFile(const std::wstring& path, const std::string& shown) : shown_(shown) {
    // Other programs may read the archive meanwhile but not write to it, so the size taken below
    // stays true.
    file_.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file_) {
        const DWORD code = GetLastError();
        FailOpenArchive(shown, SystemMessage(code));
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.Get(), &size)) {
        const DWORD code = GetLastError();
        FailReadArchive(shown, SystemMessage(code));
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

void ArchiveFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    while (done < into.size()) {
        const std::uint64_t at = offset + done;
        // The offset travels with each read, split into two 32-bit halves: 5 GiB is 0x140000000,
        // so Offset gets 0x40000000 and OffsetHigh 1.
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(into.size() - done, 1 << 20));
        DWORD got = 0;
        if (!ReadFile(file_.Get(), into.data() + done, want, &got, &where)) {
            const DWORD code = GetLastError();  // before the text is built, which may call the system
            FailReadArchive(shown_, SystemMessage(code));
        }
        if (got == 0) FailArchiveCut(shown_);
        done += got;
    }
}

}  // namespace zuk::unzip
