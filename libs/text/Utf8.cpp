/*
 * Converts between UTF-8, code points and UTF-16. SequenceAt is the one judge of what is well
 * formed: IsValidUtf8 stops at its first 0, while DecodeUtf8 replaces or keeps that byte and moves
 * on by one. AppendUtf8 is the matching writer for both encoders. Kept bytes travel as lone low
 * surrogates, which SequenceAt never yields, so EncodeUtf8 can tell them from decoded text.
 */
#include "libs/text/Utf8.h"

#include <cstdint>

namespace zuk::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kKeptByteBase = 0xDC00;  // U+DC80..U+DCFF: the bytes 0x80..0xFF

// The length of the well-formed sequence at `at` and its code point, or 0.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& point) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    std::size_t extra;
    char32_t min;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII; 80 to BF are
    // continuation bytes and cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, point = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, point = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, point = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop so that text[at + k] stays in bounds: E2 82 at the end leaves 2
    // bytes where extra is 2, so it is refused.
    if (text.size() - at <= extra) return 0;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        point = point << 6 | (next & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
    if (point < min || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return extra + 1;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    char32_t point;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at, point);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::u32string DecodeUtf8(std::string_view text, Utf8Errors errors) {
    std::u32string points;
    points.reserve(text.size());
    char32_t point;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = SequenceAt(text, at, point); length != 0) {
            points += point;
            at += length;
        } else {
            const auto byte = static_cast<std::uint8_t>(text[at]);
            // A byte that fails here is at least 0x80, since ASCII always succeeds, so a kept byte
            // lands in U+DC80..U+DCFF: FF becomes U+DCFF.
            points += errors == Utf8Errors::KeepBytes ? kKeptByteBase + byte : kReplacement;
            ++at;
        }
    }
    return points;
}

void AppendUtf8(std::string& out, char32_t point) {
    if ((point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) point = kReplacement;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view points, Utf8Errors errors) {
    std::string out;
    out.reserve(points.size());
    for (char32_t point : points) {
        // Must come before AppendUtf8, which would turn the surrogate into U+FFFD and lose the
        // byte.
        if (errors == Utf8Errors::KeepBytes && point >= kKeptByteBase + 0x80 && point <= kKeptByteBase + 0xFF)
            out += static_cast<char>(point - kKeptByteBase);
        else
            AppendUtf8(out, point);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        if (point >= 0xD800 && point <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step skips the low
            // half just used.
            point = 0x10000 + ((point - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, point);
    }
    return out;
}

}  // namespace zuk::text
