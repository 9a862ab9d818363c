#include "backends/windows/ModuleFolder.h"

namespace zuk {

std::string FolderOfModule(std::string_view modulePath) {
    const std::size_t slash = modulePath.find_last_of('\\');
    if (slash == std::string_view::npos) return std::string();
    std::string folder(modulePath.substr(0, slash));
    // "D:" alone (also behind a "\\?\" prefix) names the current folder of
    // drive D, not its root.
    if (!folder.empty() && folder.back() == ':') folder += '\\';
    return folder;
}

}  // namespace zuk
