/*
 * Builds comparison keys by decoding a name, folding each code point through a two-level table and
 * encoding it again.
 */
#include "libs/text/WindowsNameKey.h"

#include <cstdint>

#include "libs/text/Utf8.h"

namespace zuk::text {

namespace {
#include "libs/text/WindowsUpcase.inc"
}  // namespace

char16_t WindowsUpcase(char16_t unit) {
    // The high byte picks a page, the low byte its entry. The sum wraps at 16 bits, so a delta of
    // 0xFFE0 would lower a unit by 32.
    const std::uint16_t delta = kUpcaseDelta[kUpcasePage[unit >> 8]][unit & 0xFF];
    return static_cast<char16_t>(static_cast<std::uint16_t>(unit + delta));
}

char32_t WindowsUpcase(char32_t point) {
    return point > 0xFFFF ? point : WindowsUpcase(static_cast<char16_t>(point));
}

std::string WindowsNameKey(std::string_view utf8Name) {
    std::u32string points = DecodeUtf8(utf8Name, Utf8Errors::KeepBytes);
    for (char32_t& point : points) point = WindowsUpcase(point);
    return EncodeUtf8(points, Utf8Errors::KeepBytes);
}

bool SameWindowsName(std::string_view a, std::string_view b) { return WindowsNameKey(a) == WindowsNameKey(b); }

}  // namespace zuk::text
