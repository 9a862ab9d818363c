/*
 * Judges names by their leading characters without asking the disk, IsAbsoluteName building on
 * StartsWithDrive, and joins paths in one buffer.
 */
#include "libs/text/PathNames.h"

namespace zuk::text {

namespace {

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool StartsWithDrive(std::string_view name) { return name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':'; }

bool IsAbsoluteName(std::string_view name) {
    return StartsWithDrive(name) || (!name.empty() && IsWindowsSeparator(name.front()));
}

std::string JoinPath(std::string_view folder, std::string_view name, char separator) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    // The empty test comes first because back() on an empty view is undefined.
    if (folder.empty() || folder.back() != separator) path += separator;
    path += name;
    return path;
}

}  // namespace zuk::text
