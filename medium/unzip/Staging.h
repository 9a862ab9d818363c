// A folder beside the target folder (inside it when only the target can be
// written) that receives the unpacked files; only when every entry has come
// out whole do they move into the target, and if a move fails, those already
// made are undone. Whatever stays in the staging folder goes with it.
#pragma once

#include <string>

#include "libs/zip/ArchivePlan.h"
#include "medium/unzip/UnzipSystem.h"

namespace zuk::unzip {

class Staging {
public:
    // Makes the folders that lead to the target and the staging folder.
    // Throws Failure with the system's reason.
    Staging(UnzipSystem& system, const std::string& target, const std::string& shown);
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    ~Staging();

    const std::string& Path() const { return path_; }

    // Moves every entry of the plan from the staging folder into the target:
    // the whole folder at once when the target is new, else file by file,
    // replacing the archive's files and keeping every other one. Throws
    // Failure, with the target as it was.
    void PlaceInto(const zip::ArchivePlan& plan);

private:
    void PlaceFileByFile(const zip::ArchivePlan& plan);

    UnzipSystem& system_;
    std::string target_;
    std::string shown_;
    std::string path_;
    bool targetIsNew_ = false;
};

// Every level of a full folder path that is missing. Throws Failure with the
// reason of the level that could not be made.
void MakeFolderPath(UnzipSystem& system, const std::string& path, const std::string& shown);

}  // namespace zuk::unzip
