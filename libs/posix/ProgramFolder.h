// Folders of this system's absolute paths, and the folder of the running
// program, where the launcher and the medium's tools find what lies beside them.
#pragma once

#include <string>
#include <string_view>

namespace zuk {

// The folder that holds the entry at an absolute path, without a trailing
// "/" except at the root: "/a/b" gives "/a", "/a" gives "/".
std::string ParentFolder(std::string_view path);

// Folder of the running executable, from /proc/self/exe; no trailing "/"
// except at the root. Throws std::system_error with the system's errno.
std::string ExecutableFolder();

}  // namespace zuk
