// Reading the two autorun files: the keys of autorun.inf's [autorun]
// section, and whether a shell script starts Setup.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zuk::mediumcheck {

// Keys (lower case) and values of the [autorun] section. The file may be
// ANSI/UTF-8 or UTF-16 with its byte-order mark, as Windows accepts both.
std::map<std::string, std::string> AutorunKeys(std::string_view content);

// The file named by an icon= value: without its ",index" and quotes.
std::string IconFile(std::string_view value);

// True when the script names Setup as a word of its own ("$here/Setup",
// "./Setup"), not Setup.exe or SetupAntigo.
bool ScriptStartsSetup(std::string_view script);

}  // namespace zuk::mediumcheck
