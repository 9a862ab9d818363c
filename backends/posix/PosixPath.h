// The launcher composes Windows-style paths; this system reads them with "/"
// as the only separator.
#pragma once

#include <string>
#include <string_view>

namespace zuk {

// Every backslash becomes "/"; nothing else changes (no drive letters are
// interpreted, doubled separators stay).
std::string ToPosixPath(std::string_view path);

// The last component: the text after the last "/" (all of it when there is none).
std::string_view FileNamePart(std::string_view path);

}  // namespace zuk
