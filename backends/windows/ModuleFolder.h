// The application folder as the launcher reports it, from the full path of
// its executable. Portable so the edge cases can be checked anywhere.
#pragma once

#include <string>
#include <string_view>

namespace zuk {

// The path without its last component. A drive root keeps its backslash
// ("D:\"); any other folder, a network share included, has none.
std::string FolderOfModule(std::string_view modulePath);

}  // namespace zuk
