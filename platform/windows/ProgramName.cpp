/*
 * Cuts the program name from a command line by text alone, without looking at the disk.
 */
#include "platform/windows/ProgramName.h"

#include <algorithm>
#include <cctype>

namespace zuk {

namespace {

constexpr std::string_view kExe = ".exe";

bool IsExeAt(std::string_view text, std::size_t pos) {
    if (pos + kExe.size() > text.size()) return false;
    for (std::size_t i = 0; i < kExe.size(); ++i) {
        // tolower is undefined for negative values, which bytes of UTF-8 text can be as plain
        // char.
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != kExe[i]) return false;
    }
    return true;
}

}  // namespace

std::string ProgramNameOf(std::string_view commandLine) {
    if (!commandLine.empty() && commandLine.front() == '"') {
        // Without a closing quote the rest of the line is the name.
        const std::size_t close = commandLine.find('"', 1);
        return std::string(commandLine.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    for (std::size_t pos = 0; pos < commandLine.size(); ++pos) {
        if (!IsExeAt(commandLine, pos)) continue;
        const std::size_t end = pos + kExe.size();
        // In "C:\a.exe.d\run.exe /s" the first ".exe" is followed by a dot and skipped; the result
        // is "C:\a.exe.d\run.exe".
        if (end == commandLine.size() || commandLine[end] == ' ') return std::string(commandLine.substr(0, end));
    }
    return std::string(commandLine.substr(0, commandLine.find(' ')));
}

// "C:setup" is not bare because of its colon; an empty name is.
bool IsBareProgramName(std::string_view program) {
    return std::none_of(program.begin(), program.end(), [](char c) { return c == '\\' || c == '/' || c == ':'; });
}

}  // namespace zuk
