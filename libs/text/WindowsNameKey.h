// How Windows tells file names apart: two names are one file when every
// UTF-16 unit of the one maps through Windows' upper-case table to the same
// unit as the other's. Portable, so that the ZIP reader, the unzip tools and
// medium-check judge names as Windows does on either system.
#pragma once

#include <string>
#include <string_view>

namespace zuk::text {

// Windows' upper case of one UTF-16 code unit (the BMP; a surrogate maps to itself).
char16_t WindowsUpcase(char16_t unit);

// Windows' upper case of one code point: beyond the BMP nothing folds.
char32_t WindowsUpcase(char32_t point);

// The name in a form where names that Windows takes for one file are equal:
// each code point of the UTF-8 `name` through WindowsUpcase. A byte that is
// not UTF-8 stays as it is, so it matches only itself.
std::string WindowsNameKey(std::string_view utf8Name);

// True when Windows takes the two UTF-8 names for one file.
bool SameWindowsName(std::string_view a, std::string_view b);

}  // namespace zuk::text
