// The unzip tool's files on Linux: "/" paths, the system's own words for a
// failing call (errno's), symbolic links counted as links and never
// followed, and each file's permission bits from the archive: the read,
// write and execute bits of its Unix mode (never setuid, setgid or sticky),
// or read and write for an entry without one; the user's umask applies.
// Places below the folder that holds the target are reached through that
// folder's descriptor, by their path from it: the staging folder's name is
// longer than the target's, and a folder near the system's path limit must
// still take the files that fit there.
#pragma once

#include "medium/unzip/UnzipSystem.h"
#include "libs/posix/UniqueFd.h"

namespace zuk::unzip {

class PosixUnzipSystem : public UnzipSystem {
public:
    zip::TargetSystem Rules() const override { return zip::TargetSystem::Linux; }
    char Separator() const override { return '/'; }
    std::unique_ptr<zip::ArchiveSource> OpenArchive(const std::string& path) override;
    std::string FullFolder(const std::string& folder) override;
    std::size_t RootLength(const std::string&) const override { return 1; }
    std::string ParentFolder(const std::string& full) const override;
    std::string ShownParent(const std::string& shown) const override;
    bool Exists(const std::string& path) override;
    Found Examine(const std::string& path, const std::string& shown) override;
    Outcome MakeFolder(const std::string& path) override;
    std::unique_ptr<OutputFile> NewFile(const std::string& path, const std::string& shown,
                                        std::uint32_t unixMode) override;
    Outcome Move(const std::string& from, const std::string& to) override;
    void MoveBack(const std::string& from, const std::string& to) override;
    void RemoveEmptyFolder(const std::string& path) override;
    void RemoveTree(const std::string& path) override;
    std::string ProcessTag() const override;

private:
    struct Place {
        int folder;        // a descriptor, or AT_FDCWD
        std::string path;  // from that folder
    };
    Place At(const std::string& path) const;

    std::string base_;  // the folder that holds the target
    UniqueFd baseFd_;
};

// The permission bits that a file made from an entry with this Unix mode
// is created with, before the umask.
unsigned FileMode(std::uint32_t unixMode);

}  // namespace zuk::unzip
