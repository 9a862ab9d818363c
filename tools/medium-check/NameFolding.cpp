#include "NameFolding.h"

#include <cstdint>
#include <vector>

#include "platform/Utf8.h"

namespace zuk::mediumcheck {

namespace {

// Decodes UTF-8; a byte that starts no valid sequence stands for itself
// (as U+FFFD would hide which byte it was, and names may be in any encoding).
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        char32_t point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) valid = false;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid) {
            points.push_back(0xDC00 + lead);  // a lone byte, kept apart from every real letter
            ++i;
            continue;
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

void Encode(char32_t point, std::string& out) {
    if (point >= 0xDC80 && point <= 0xDCFF) {  // a lone byte from Decode
        out += static_cast<char>(point - 0xDC00);
    } else {
        AppendUtf8(out, point);
    }
}

char32_t LowerLatin1(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// Base letters of U+00E0 to U+00FF, à to ÿ; 0 keeps the letter (æ, ð, ÷, þ).
constexpr char kBaseOfLatin1Lower[32] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y',
};

char32_t WithoutAccent(char32_t lower) {
    if (lower >= 0xE0 && lower <= 0xFF) {
        const char base = kBaseOfLatin1Lower[lower - 0xE0];
        if (base != '\0') return static_cast<char32_t>(base);
    }
    return lower;
}

}  // namespace

std::string FoldCase(std::string_view utf8) {
    std::string out;
    for (char32_t c : Decode(utf8)) Encode(LowerLatin1(c), out);
    return out;
}

std::string FoldAccents(std::string_view utf8) {
    std::string out;
    for (char32_t c : Decode(utf8)) {
        if (IsCombiningMark(c)) continue;
        Encode(WithoutAccent(LowerLatin1(c)), out);
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char32_t c : Decode(utf8)) units += c >= 0x10000 ? 2 : 1;
    return units;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (char32_t c : Decode(utf8))
        if (!IsCombiningMark(c)) ++width;
    return width;
}

}  // namespace zuk::mediumcheck
