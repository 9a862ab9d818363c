// Unpacks a whole archive into a folder on Windows. The directory is read
// and every name checked before the first byte is written, so an archive
// with one unsafe or damaged directory entry leaves nothing behind.
#pragma once

#include <string>

#include "Console.h"

namespace zuk::unzip {

// Exit status of the tool, one per kind of failure.
enum ExitStatus : int {
    kSuccess = 0,
    kUsage = 1,
    kCannotReadArchive = 2,
    kBadArchive = 3,  // damaged, unsupported, or an entry refused
    kCannotWrite = 4,
};

// A failure with the one line that tells the user why.
struct Failure {
    ExitStatus status;
    std::wstring reason;
};

// Throws Failure.
void ExtractArchive(const std::wstring& archive, const std::wstring& folder, const Console& console);

}  // namespace zuk::unzip
