// What an entry's stored name means: its text, and the folder path below the
// target folder that it stands for on the system it is unpacked on, or why
// it has none.
#pragma once

#include <string>
#include <vector>

#include "libs/zip/ZipDirectory.h"

namespace zuk::zip {

// The stored name as UTF-8, read as the tools that wrote it meant it:
// 1. with general-purpose bit 11, UTF-8 as it is;
// 2. else the Unicode Path extra field (0x7075), when its CRC-32 matches the
//    stored name, that is, when no later tool renamed the entry without it;
// 3. else, from an archive made on Unix or macOS, a name that is valid UTF-8
//    and holds non-ASCII bytes is UTF-8 (what zip -r and other tools write
//    there without the flag);
// 4. else code page 437, the one APPNOTE gives for names without the flag.
// Throws ArchiveError for a bit-11 name that is not valid UTF-8.
std::string DecodeName(const ZipEntry& entry);

// The archive comment by the same rules, for an archive made on `host`.
std::string DecodeComment(const std::string& rawComment, std::uint8_t host);

// The system that an archive is unpacked on: the rules for names differ.
enum class TargetSystem { Windows, Linux };

struct EntryPath {
    std::vector<std::string> parts;  // folder names, then the file's own name; UTF-8
    bool isFolder = false;           // the stored name ends in a separator (the plan adds the attributes)
};

// The parts of a decoded name, separated by '/' or '\' (archives made on
// Windows use either). Throws ArchiveError for a name that would land
// outside the target folder on either system: absolute, with a drive or any
// ':', a ".." part, a control character, or nothing at all; and, on Windows,
// for a name that Windows would take for something else: a part ending in a
// dot or a blank (Windows drops those, so two names could meet), a reserved
// device name, characters Windows forbids in names.
EntryPath SafePath(const std::string& decodedName, TargetSystem system = TargetSystem::Windows);

// The path as Windows tells files apart: parts joined by '/', each through
// Windows' own name key. Two entries with one key land on one file.
std::string WindowsKey(const std::vector<std::string>& parts);

}  // namespace zuk::zip
