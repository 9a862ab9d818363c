/*
 * Adapts the medium's ZIP library to a file on disk and offers listing, judging and extracting on
 * top of it. FileSource supplies bytes at any offset, Read turns the directory into entries with
 * decoded names and located data, and ReadZip and ExtractZipEntry stream those entries' data.
 * Library and read errors travel as zip::ArchiveError and are caught in the three public
 * functions, which turn them into an error text or false.
 */
#include "tools/medium-check/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "libs/zip/ArchivePlan.h"
#include "libs/zip/EntryInflater.h"
#include "libs/posix/ErrnoText.h"
#include "libs/posix/UniqueFd.h"

namespace zuk::mediumcheck {

namespace {

constexpr std::size_t kHeadSize = 256;
constexpr std::uint32_t kDosFolderAttribute = 0x10;

class FileSource : public zip::ArchiveSource {
public:
    explicit FileSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        // When open failed, fstat is not called, so errno still holds the reason that Fail
        // reports.
        if (!fd_ || ::fstat(fd_.Get(), &info) != 0) Fail();
        size_ = static_cast<std::uint64_t>(info.st_size);
    }
    std::uint64_t Size() const override { return size_; }
    // Fills the whole span or throws. pread may return fewer bytes than asked, so it is repeated
    // from where it stopped; it takes its own offset and so leaves no file position to share
    // between calls.
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t got = ::pread(fd_.Get(), into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) Fail();
            if (got == 0) throw zip::ArchiveError("o arquivo terminou antes do esperado");
            done += static_cast<std::size_t>(got);
        }
    }

private:
    // Reads errno, so it must be called before any other call can change it.
    [[noreturn]] static void Fail() { throw zip::ArchiveError("não foi possível lê-lo: " + ErrnoText(errno)); }
    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

// The entries with their names decoded and their data found, for what the
// check looks at beyond the unzip tool's verdict (UnzipToolRefusal).
struct ReadEntries {
    zip::ZipDirectory directory;
    std::vector<zip::PlannedEntry> entries;
};

ReadEntries Read(const zip::ArchiveSource& source) {
    ReadEntries read;
    read.directory = zip::ReadDirectory(source);
    for (const zip::ZipEntry& entry : read.directory.entries) {
        zip::PlannedEntry item = zip::ReadableEntry(entry);
        item.dataOffset = zip::LocateData(source, read.directory, entry, item.name);
        read.entries.push_back(std::move(item));
    }
    return read;
}

}  // namespace

ZipContents ReadZip(const std::string& archive) {
    ZipContents contents;
    try {
        const FileSource source(archive);
        for (const zip::PlannedEntry& item : Read(source).entries) {
            ZipEntry entry;
            entry.name = item.name;
            entry.unixMode = item.entry.UnixMode();
            // A folder may be marked by a trailing separator, by the Unix mode or by the DOS
            // attribute; any one of them is enough.
            entry.folder = (!entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\')) ||
                           S_ISDIR(entry.unixMode) || (item.entry.externalAttributes & kDosFolderAttribute) != 0;
            entry.symlink = S_ISLNK(entry.unixMode);
            const std::size_t keep = entry.symlink ? SIZE_MAX : kHeadSize;
            zip::EntryData(source, item, [&](const std::uint8_t* data, std::size_t size) {
                // Only the head is kept, though the data is still streamed to its end. Chunks of
                // 200 and 100 bytes add 200 and then 56, making 256; the test keeps the
                // subtraction from going below zero.
                if (entry.head.size() < keep)
                    entry.head.append(reinterpret_cast<const char*>(data), std::min(size, keep - entry.head.size()));
            });
            contents.entries.push_back(std::move(entry));
        }
    } catch (const zip::ArchiveError& error) {
        contents.error = error.what();
        // One bad entry discards those already read, so callers see either all entries or an
        // error.
        contents.entries.clear();
    }
    return contents;
}

std::string UnzipToolRefusal(const std::string& archive, zip::TargetSystem system) {
    try {
        zip::CheckArchive(FileSource(archive), system);
        return {};
    } catch (const zip::ArchiveError& error) {
        return error.what();
    }
}

bool ExtractZipEntry(const std::string& archive, const std::string& entryName, const std::string& file) {
    try {
        const FileSource source(archive);
        // Read locates the data of all entries first, so a fault there in another entry also makes
        // this fail. The loop keeps the temporary ReadEntries alive.
        for (const zip::PlannedEntry& item : Read(source).entries) {
            if (item.name != entryName) continue;
            {
                // The inner block closes the file before chmod. A failed write leaves the stream
                // in error, which the flush then reports.
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                zip::EntryData(source, item, [&](const std::uint8_t* data, std::size_t size) {
                    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
                });
                if (!out.flush()) return false;
            }
            // The mask drops the file type and special bits: 0100755 becomes 0755.
            const std::uint32_t mode = item.entry.UnixMode() & 0777;
            return ::chmod(file.c_str(), mode != 0 ? mode : 0644) == 0;
        }
    } catch (const zip::ArchiveError&) {
    }
    return false;
}

}  // namespace zuk::mediumcheck
