// Unpacks a whole archive into a folder on Windows, all or nothing: the
// directory, every name, the way into the folder and every local header are
// checked before the first byte is written; the entries are unpacked into a
// staging folder and move into the target only when every one of them came
// out whole.
#pragma once

#include <string>

#include "Console.h"
#include "Failure.h"

namespace zuk::unzip {

// Throws Failure.
void ExtractArchive(const std::wstring& archive, const std::wstring& folder, const Console& console);

}  // namespace zuk::unzip
