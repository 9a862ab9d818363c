#include "backends/windows/ModuleFolder.h"

#include "libs/text/PathNames.h"

namespace zuk {

std::string FolderOfModule(std::string_view modulePath) {
    const std::size_t slash = modulePath.find_last_of(text::kWindowsSeparator);
    if (slash == std::string_view::npos) return std::string();
    std::string folder(modulePath.substr(0, slash));
    // "D:" alone (also behind a "\\?\" prefix) names the current folder of
    // drive D, not its root.
    const std::string_view last = std::string_view(folder).substr(folder.find_last_of(text::kWindowsSeparator) + 1);
    if (last.size() == 2 && text::StartsWithDrive(last)) folder += text::kWindowsSeparator;
    return folder;
}

}  // namespace zuk
