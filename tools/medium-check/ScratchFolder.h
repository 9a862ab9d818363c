// A private folder under the system's temporary folder (TMPDIR), removed
// with everything in it when it goes out of scope, also where an extracted
// image left folders without write permission.
#pragma once

#include <string>

namespace zuk::mediumcheck {

class ScratchFolder {
public:
    ScratchFolder();  // throws std::runtime_error with the system's reason
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zuk::mediumcheck
