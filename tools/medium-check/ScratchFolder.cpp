/*
 * Makes a uniquely named folder on construction; on destruction gives the folders in it back their
 * owner permissions and deletes the tree.
 */
#include "tools/medium-check/ScratchFolder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "libs/posix/ErrnoText.h"

namespace zuk::mediumcheck {

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    // mkdtemp overwrites the six X's in place, so the buffer must be writable and afterwards holds
    // the real path.
    std::string pattern = (base / "medium-check-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("pasta temporária em " + base.string() + ": " + ErrnoText(errno));
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Folders restored read-only from an image must be opened up first, or
    // their contents cannot be removed.
    ::chmod(path_.c_str(), 0700);
    // Each folder is opened up before increment descends into it; links are skipped because chmod
    // would change their target.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); !ignored && it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(path_, ignored);
}

}  // namespace zuk::mediumcheck
