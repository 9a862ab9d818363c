// Quoting by the Windows rules for command lines, so that a test can build a
// line that the splitter must give back as the arguments it started from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zuk::test {

// Quotes one argument so that the Windows rules give it back unchanged:
// backslashes are doubled only where a quote follows them, the closing one
// included.
inline std::string QuoteForWindows(std::string_view argument, bool always) {
    const bool quoted = always || argument.empty() || argument.find_first_of(" \t\n\v") != std::string_view::npos;
    std::string out = quoted ? "\"" : "";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        out += c;
        backslashes = 0;
    }
    out.append(quoted ? 2 * backslashes : backslashes, '\\');
    if (quoted) out += '"';
    return out;
}

// The arguments quoted and joined by single blanks.
inline std::string JoinForWindows(const std::vector<std::string>& arguments, bool always) {
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ' ';
        text += QuoteForWindows(arguments[i], always);
    }
    return text;
}

}  // namespace zuk::test
