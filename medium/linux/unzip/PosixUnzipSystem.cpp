/*
 * Carries out the file work of unpacking with POSIX calls. FullFolder comes first: it makes the
 * target path absolute and opens the folder that holds the target as the base. Later operations
 * pass their paths through At, which turns a path below the base into one relative to that open
 * descriptor, so they keep to the same folder even if it is renamed meanwhile. Failures that a
 * caller may act on come back as an Outcome; those of opening, reading, writing and examining end
 * in the Fail functions.
 */
#include "medium/linux/unzip/PosixUnzipSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "medium/unzip/Failure.h"
#include "libs/posix/ErrnoText.h"
#include "libs/posix/UniqueFd.h"
#include "libs/text/PathNames.h"

namespace zuk::unzip {

namespace {

// Sorts an errno into the kinds a caller can tell apart. ENOTEMPTY counts as already there because
// a rename onto a filled folder may report it instead of EEXIST.
Outcome Failed(int error) {
    if (error == EEXIST || error == ENOTEMPTY) return {Outcome::AlreadyThere, ErrnoText(error)};
    if (error == ENOENT) return {Outcome::PathMissing, ErrnoText(error)};
    return {Outcome::Failed, ErrnoText(error)};
}

class ArchiveFile : public zip::ArchiveSource {
public:
    explicit ArchiveFile(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (!fd_) FailOpenArchive(path, ErrnoText(errno));
        struct stat info {};
        if (::fstat(fd_.Get(), &info) != 0) FailReadArchive(path, ErrnoText(errno));
        // Opening a folder for reading succeeds on Linux, so it has to be told apart here.
        if (S_ISDIR(info.st_mode)) FailReadArchive(path, ErrnoText(EISDIR));
        size_ = static_cast<std::uint64_t>(info.st_size);
    }
    std::uint64_t Size() const override { return size_; }
    // Fills the whole span or fails. pread leaves the file position alone, so reads do not depend
    // on their order.
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t got =
                ::pread(fd_.Get(), into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) FailReadArchive(path_, ErrnoText(errno));
            // Zero bytes before the span is full means that the file ends earlier than its size at
            // opening promised.
            if (got == 0) FailArchiveCut(path_);
            done += static_cast<std::size_t>(got);
        }
    }

private:
    std::string path_;
    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

class PosixOutputFile : public OutputFile {
public:
    // O_EXCL makes the call fail when anything, even a dangling link, already has the name, so an
    // existing file is never overwritten. The umask still takes bits from mode.
    PosixOutputFile(int folder, const std::string& path, const std::string& shown, unsigned mode)
        : shown_(shown), fd_(::openat(folder, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)) {
        if (!fd_) FailHere();
    }
    void Write(const std::uint8_t* data, std::size_t size) override {
        while (size > 0) {
            // A write may take fewer bytes than asked: with 4 of 10 taken, the loop goes on from
            // the fifth with 6 left.
            const ssize_t written = ::write(fd_.Get(), data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) FailHere();
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    // Release gives up the descriptor before the close, so that it is not closed a second time on
    // destruction, when its number might belong to another file.
    void Finish() override {
        // Some file systems (NFS, and quotas) say only here that the data did not fit.
        if (::close(fd_.Release()) != 0) FailHere();
    }

private:
    [[noreturn]] void FailHere() const {
        // Saved first, because later calls, such as those that build the text, may change errno.
        const int error = errno;
        FailWrite(shown_, ErrnoText(error));
    }
    std::string shown_;
    UniqueFd fd_;
};

// Best effort: what is in a folder, then the folder; a link is removed, never followed.
void RemoveTreeAt(int parent, const std::string& name) {
    // Without flags this removes a file or the link itself but not a folder, so a real folder goes
    // on to the steps below.
    if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return;
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* folder = ::fdopendir(fd)) {
            // The names are gathered before anything is removed, since deleting entries while
            // readdir runs may make it miss some.
            std::vector<std::string> names;
            while (const dirent* entry = ::readdir(folder)) {
                const std::string child = entry->d_name;
                if (child != "." && child != "..") names.push_back(child);
            }
            // Children are removed relative to the open folder, not by a full path. The closedir
            // below also closes fd, which fdopendir took over.
            for (const std::string& child : names) RemoveTreeAt(::dirfd(folder), child);
            ::closedir(folder);
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

unsigned FileMode(std::uint32_t unixMode) {
    // Keeps the nine permission bits and drops the file type, setuid, setgid and sticky bits:
    // 0104755 becomes 0755. Zero, as from an archive without Unix modes, becomes 0666, which the
    // umask then narrows.
    const unsigned permissions = unixMode & 0777;
    return permissions != 0 ? permissions : 0666;
}

std::unique_ptr<zip::ArchiveSource> PosixUnzipSystem::OpenArchive(const std::string& path) {
    return std::make_unique<ArchiveFile>(path);
}

// Works on the text alone, without resolving links: from /home/u, "../x/./y" gives /home/x/y. It
// also sets base_ and baseFd_, on which At relies.
std::string PosixUnzipSystem::FullFolder(const std::string& folder) {
    std::string base;
    if (folder.front() != '/') {
        std::vector<char> buffer(4096);
        while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
            const int error = errno;
            if (error != ERANGE) FailFolderUnusable(folder, ErrnoText(error));
            // ERANGE means that the buffer is too short for the path, so it doubles and the call
            // is made again.
            buffer.resize(buffer.size() * 2);
        }
        base = buffer.data();
    }
    // Read as the user wrote it: "." parts and doubled separators go, ".."
    // takes back the part before it, as Windows reads a path.
    std::vector<std::string> parts;
    const std::string whole = text::JoinPath(base, folder, text::kPosixSeparator);
    for (std::size_t start = 0; start <= whole.size();) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        const std::string part = whole.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to take back, so "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (const std::string& part : parts) full = text::JoinPath(full, part, text::kPosixSeparator);
    // The root has no parent to serve as base, so base_ and baseFd_ are left as they were.
    if (full.empty()) return "/";
    base_ = ParentFolder(full);
    // May fail because the parent does not exist yet; baseFd_ then stays empty, and At gives full
    // paths until MakeFolder has made that folder.
    baseFd_.Reset(::open(base_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return full;
}

// With the base /data, /data/out/a becomes "out/a" below the descriptor. /data2/x has the same
// first letters but no separator after them, so it stays a full path.
PosixUnzipSystem::Place PosixUnzipSystem::At(const std::string& path) const {
    if (!baseFd_ || !path.starts_with(base_)) return {AT_FDCWD, path};
    if (path.size() == base_.size()) return {baseFd_.Get(), "."};
    // The root already ends in its separator, so one character is cut there; other bases need one
    // more for the slash.
    const std::size_t from = base_ == "/" ? 1 : base_.size() + 1;
    if (base_ != "/" && path[base_.size()] != '/') return {AT_FDCWD, path};
    return {baseFd_.Get(), path.substr(from)};
}

std::string PosixUnzipSystem::ParentFolder(const std::string& full) const {
    if (full == "/") return {};
    const std::size_t cut = full.rfind('/');
    // "/a/b" gives "/a", but "/a" has its slash at 0 and must give "/" rather than an empty text.
    return cut == 0 ? "/" : full.substr(0, cut);
}

std::string PosixUnzipSystem::ShownParent(const std::string& shown) const {
    const std::size_t cut = shown.rfind('/');
    // A path as the user typed it may have no separator: "out" lies in the current folder.
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : shown.substr(0, cut);
}

bool PosixUnzipSystem::Exists(const std::string& path) {
    const Place place = At(path);
    struct stat info {};
    // Looks at a link itself, so one that leads nowhere still counts as being there.
    return ::fstatat(place.folder, place.path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

Found PosixUnzipSystem::Examine(const std::string& path, const std::string& shown) {
    const Place place = At(path);
    struct stat info {};
    if (::fstatat(place.folder, place.path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        // ENOTDIR means that a part of the way is not a folder, so nothing can be at the path
        // itself.
        if (error == ENOENT || error == ENOTDIR) return Found::Nothing;
        FailExamine(shown, ErrnoText(error));
    }
    if (S_ISLNK(info.st_mode)) return Found::Link;
    return S_ISDIR(info.st_mode) ? Found::Folder : Found::File;
}

Outcome PosixUnzipSystem::MakeFolder(const std::string& path) {
    const Place place = At(path);
    if (::mkdirat(place.folder, place.path.c_str(), 0777) != 0) return Failed(errno);
    // The folder that holds the target, made only now: from here on it is the base.
    if (!baseFd_ && path == base_) baseFd_.Reset(::open(base_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return {};
}

std::unique_ptr<OutputFile> PosixUnzipSystem::NewFile(const std::string& path, const std::string& shown,
                                                      std::uint32_t unixMode) {
    const Place place = At(path);
    return std::make_unique<PosixOutputFile>(place.folder, place.path, shown, FileMode(unixMode));
}

Outcome PosixUnzipSystem::Move(const std::string& from, const std::string& to) {
    // The way in was examined: nothing is at `to`. A rename alone would
    // replace a file that came there since, so a last look goes first.
    if (Exists(to)) return Failed(EEXIST);
    const Place source = At(from);
    const Place target = At(to);
    // A rename does not copy: between two file systems it fails with EXDEV, which comes back as
    // Outcome::Failed.
    if (::renameat(source.folder, source.path.c_str(), target.folder, target.path.c_str()) == 0) return {};
    return Failed(errno);
}

void PosixUnzipSystem::MoveBack(const std::string& from, const std::string& to) {
    // The result of the rename is dropped, so a caller does not learn whether the move back
    // worked.
    const Place source = At(from);
    const Place target = At(to);
    ::renameat(source.folder, source.path.c_str(), target.folder, target.path.c_str());
}

void PosixUnzipSystem::RemoveEmptyFolder(const std::string& path) {
    // With AT_REMOVEDIR a folder that still holds something stays untouched.
    const Place place = At(path);
    ::unlinkat(place.folder, place.path.c_str(), AT_REMOVEDIR);
}

void PosixUnzipSystem::RemoveTree(const std::string& path) {
    const Place place = At(path);
    RemoveTreeAt(place.folder, place.path);
}

// The process number stays the same for the whole run and differs between tools running at once in
// the same process namespace.
std::string PosixUnzipSystem::ProcessTag() const { return std::to_string(::getpid()); }

}  // namespace zuk::unzip
