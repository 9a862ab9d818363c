// One record of an argument vector as a JSON array of UTF-8 strings on one
// line. The Windows oracle and the Linux splitter both write it, so their
// records compare byte for byte and any JSON reader can take them apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zuk::test {

// Bytes of 0x80 and above pass unchanged: the text is UTF-8 already, and
// JSON allows it raw. Only the quote, the backslash and control characters
// need escapes; they are exactly the characters a splitter bug would mangle.
inline void AppendJsonString(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

inline std::string JsonStringArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, items[i]);
    }
    out += "]\n";
    return out;
}

// Input records are lines ended by "\n"; a last line without one counts too.
// Nothing else is taken off, so a "\r" or a blank at the end stays part of
// the command line under test.
inline std::vector<std::string_view> SplitRecords(std::string_view input) {
    std::vector<std::string_view> records;
    while (!input.empty()) {
        const auto end = input.find('\n');
        records.push_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return records;
}

}  // namespace zuk::test
