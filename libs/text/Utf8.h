// The one UTF-8 codec: strict by default (no overlong forms, no surrogates,
// nothing past U+10FFFF), with an explicit mode for text whose bytes must
// survive whatever their encoding (names on a medium may be in any).
#pragma once

#include <string>
#include <string_view>

namespace zuk::text {

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

enum class Utf8Errors {
    Replace,    // each byte that starts no well-formed sequence reads as U+FFFD
    KeepBytes,  // ... reads as U+DC80 + its value, which AppendUtf8 writes back as that byte
};

// The code points of `text`.
std::u32string DecodeUtf8(std::string_view text, Utf8Errors errors);

// Appends the UTF-8 form of one code point; a surrogate or a value past
// U+10FFFF, which UTF-8 cannot carry, goes as U+FFFD.
void AppendUtf8(std::string& out, char32_t point);

// The UTF-8 form of code points from DecodeUtf8 with the same `errors`:
// with KeepBytes a kept byte goes back as the byte it was.
std::string EncodeUtf8(std::u32string_view points, Utf8Errors errors);

// UTF-16 as UTF-8; a lone surrogate goes as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace zuk::text
