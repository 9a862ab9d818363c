// Finding a file on the medium as one system would find it. Each system has
// its view of the medium: a folder on this machine whose names are those
// that system reads (for an image: Joliet for Windows, Rock Ridge for Linux;
// for a folder both views are the folder itself). Windows matches names
// without regard to case, Linux exactly; a near miss (only case, only
// accents) is told apart from a missing file, with the name that was meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/medium-check/CheckResult.h"

namespace zuk::mediumcheck {

struct View {
    System system;
    std::string root;  // absolute folder, no trailing "/"
};

enum class NameMatch {
    Same,          // the name the system looks for is there
    OtherCase,     // only with other upper and lower case letters (Linux)
    OtherAccents,  // only with other or missing accents
    Missing,
};

struct Located {
    NameMatch match = NameMatch::Missing;
    std::vector<std::string> found;  // the names as they are on the medium, as far as they were found
    std::string path;                // the file on this machine, when found in any form
};

// Folders and file names of a path relative to the medium's root, split at
// "\" and "/" (empty parts, as in "D:\\Utils", are dropped as Windows does).
std::vector<std::string> PathParts(std::string_view relative);

// The path in the system's own form: "Utils\unzip.exe" or "Utils/unzip".
std::string ShowPath(System system, const std::vector<std::string>& parts);

Located Locate(const View& view, const std::vector<std::string>& parts);

// The problem with a file the row needs, or empty text when it is there as
// a regular file: "falta Utils\FoxitReader.exe", "Utils/FoxitReader: na
// mídia como Utils/foxitreader (caixa diferente)", ...
std::string FileProblem(const View& view, const std::vector<std::string>& parts, const Located& located);

// The first bytes of a file (fewer when it is shorter); empty when unreadable.
std::string FileHead(const std::string& path, std::size_t count);

// "MZ": the start of every Windows program.
bool IsWindowsProgram(std::string_view head);

}  // namespace zuk::mediumcheck
