/*
 * Finds the running program's folder by reading its /proc link and cutting off the last path
 * component.
 */
#include "libs/posix/ProgramFolder.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace zuk {

std::string ParentFolder(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // Skips repeated slashes too: "/a//b" has its last slash at 3, the last other character at 1,
    // and gives "/a".
    const auto end = path.find_last_not_of('/', slash);
    if (end == std::string_view::npos) return "/";
    return std::string(path.substr(0, end + 1));
}

std::string ExecutableFolder() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) throw std::system_error(errno, std::generic_category(), "/proc/self/exe");
        // readlink cuts a long path without an error, so a completely full buffer is doubled and
        // read again.
        if (static_cast<std::size_t>(length) < buffer.size())
            return ParentFolder(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
        buffer.resize(buffer.size() * 2);  // the link may have been cut short
    }
}

}  // namespace zuk
