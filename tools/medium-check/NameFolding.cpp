#include "tools/medium-check/NameFolding.h"

#include "libs/text/Utf8.h"
#include "libs/text/WindowsNameKey.h"

namespace zuk::mediumcheck {

namespace {

using text::Utf8Errors;

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// Base letters of U+00C0 to U+00DF, À to ß, in upper case as the Windows key
// leaves them; 0 keeps the letter (Æ, Ð, ×, Þ, ß).
constexpr char kBaseOfLatin1Upper[32] = {
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,
};
constexpr char32_t kCapitalYWithDiaeresis = 0x178;  // the key of ÿ

char32_t WithoutAccent(char32_t upper) {
    if (upper >= 0xC0 && upper <= 0xDF) {
        const char base = kBaseOfLatin1Upper[upper - 0xC0];
        if (base != '\0') return static_cast<char32_t>(base);
    }
    return upper == kCapitalYWithDiaeresis ? U'Y' : upper;
}

}  // namespace

std::string FoldAccents(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : text::DecodeUtf8(text::WindowsNameKey(utf8), Utf8Errors::KeepBytes)) {
        if (IsCombiningMark(c)) continue;
        out += WithoutAccent(c);
    }
    return text::EncodeUtf8(out, Utf8Errors::KeepBytes);
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char32_t c : text::DecodeUtf8(utf8, Utf8Errors::KeepBytes)) units += c >= 0x10000 ? 2 : 1;
    return units;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (char32_t c : text::DecodeUtf8(utf8, Utf8Errors::KeepBytes))
        if (!IsCombiningMark(c)) ++width;
    return width;
}

}  // namespace zuk::mediumcheck
