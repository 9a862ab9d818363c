/*
 * Converts separators and extracts file names.
 */
#include "backends/posix/PosixPath.h"

#include <algorithm>

namespace zuk {

std::string ToPosixPath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// The result views the caller's text; a path ending in "/" gives an empty name.
std::string_view FileNamePart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace zuk
