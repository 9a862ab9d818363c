/*
 * Turns the raw bytes of the autorun files into plain answers without touching the disk.
 * AutorunKeys first brings the content to UTF-8 by its byte-order mark, then reads it line by
 * line, remembering whether the current section is [autorun]. IconFile takes apart one value from
 * that map, and ScriptStartsSetup searches a script's text on its own.
 */
#include "tools/medium-check/AutorunFiles.h"

#include <cctype>
#include <sstream>

#include "libs/text/AsciiCase.h"
#include "libs/text/Utf8.h"

namespace zuk::mediumcheck {

namespace {

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    // Takes two bytes per unit; an odd last byte is dropped, and the condition written as i + 1
    // also holds for empty input without underflow.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return text::Utf16ToUtf8(units);
}

// autorun.inf's section and key names are fixed ASCII words that Windows
// reads in either case.
std::string LowerAsciiWord(std::string_view word) {
    std::string out(word);
    for (char& c : out) c = text::LowerAscii(c);
    return out;
}

// Content without one of these marks is passed on byte for byte, so ANSI text is not converted.
std::string AsUtf8(std::string_view content) {
    if (content.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(content.substr(2), false);
    if (content.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(content.substr(2), true);
    if (content.substr(0, 3) == "\xEF\xBB\xBF") return std::string(content.substr(3));
    return std::string(content);
}

// The carriage return is trimmed too, because getline cuts at the line feed and leaves it on lines
// with Windows endings.
std::string_view Trim(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'; }

}  // namespace

std::map<std::string, std::string> AutorunKeys(std::string_view content) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(AsUtf8(content));
    std::string line;
    bool inAutorun = false;
    while (std::getline(lines, line)) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';') continue;
        if (text.front() == '[') {
            // Without a closing bracket, find gives npos and substr clamps the length, so
            // "[autorun" still opens the section. Any other section name switches reading off
            // again.
            inAutorun = text::EqualsIgnoringAsciiCase(Trim(text.substr(1, text.find(']') - 1)), "autorun");
            continue;
        }
        const auto equals = text.find('=');
        if (!inAutorun || equals == std::string_view::npos) continue;
        // emplace leaves an existing key alone, so the first of two equal keys wins, even when
        // they differ in case.
        keys.emplace(LowerAsciiWord(Trim(text.substr(0, equals))), std::string(Trim(text.substr(equals + 1))));
    }
    return keys;
}

// Only a number after the last comma counts as an index: "Setup.exe,-101" gives "Setup.exe", while
// "a,b.ico" stays whole. The index goes before the quotes, since it stands outside them in "\"My
// App.exe\",0".
std::string IconFile(std::string_view value) {
    const auto comma = value.rfind(',');
    if (comma != std::string_view::npos) {
        std::string_view index = Trim(value.substr(comma + 1));
        if (!index.empty() && index.front() == '-') index.remove_prefix(1);
        if (!index.empty() && index.find_first_not_of("0123456789") == std::string_view::npos) value = value.substr(0, comma);
    }
    value = Trim(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Tries each occurrence until one passes, so "SetupAntigo" earlier in the script does not hide a
// later "./Setup". The comparison is case-sensitive, as file names on Linux are.
bool ScriptStartsSetup(std::string_view script) {
    constexpr std::string_view kSetup = "Setup";
    for (auto at = script.find(kSetup); at != std::string_view::npos; at = script.find(kSetup, at + 1)) {
        const auto end = at + kSetup.size();
        const bool startsWord = at == 0 || !IsWordCharacter(script[at - 1]);
        const bool endsWord = end == script.size() || !IsWordCharacter(script[end]);
        if (!startsWord || !endsWord) continue;
        // A mention in a comment starts nothing.
        const auto lineStart = script.rfind('\n', at);
        const auto from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        // Only the text before the name is searched: "./Setup # go" counts, "# run ./Setup" does
        // not.
        if (script.substr(from, at - from).find('#') == std::string_view::npos) return true;
    }
    return false;
}

}  // namespace zuk::mediumcheck
