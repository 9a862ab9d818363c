// The unzip tool's files on Windows: paths in the \\?\ form (no length
// limit, no rewriting of names by the path parser), the system's own words
// for a failing call, and junctions counted as links.
#pragma once

#include "medium/unzip/UnzipSystem.h"

namespace zuk::unzip {

class WinUnzipSystem : public UnzipSystem {
public:
    zip::TargetSystem Rules() const override { return zip::TargetSystem::Windows; }
    char Separator() const override { return '\\'; }
    std::unique_ptr<zip::ArchiveSource> OpenArchive(const std::string& path) override;
    std::string FullFolder(const std::string& folder) override;
    std::size_t RootLength(const std::string& full) const override;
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
};

}  // namespace zuk::unzip
