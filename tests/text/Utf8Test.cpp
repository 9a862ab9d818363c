/*
 * Checks UTF-8 validation, decoding and encoding, and the conversion from UTF-16, against byte
 * sequences written out by hand. Malformed bytes go through the strict check and both error modes,
 * while well-formed text must convert the same in either direction. The later tests feed in code
 * points and UTF-16 units that have no UTF-8 form and expect U+FFFD in their place.
 */
#include "libs/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuk::text {
namespace {

// Malformed input: each is refused by the strict check, reads as U+FFFD per
// byte with Replace, and comes back byte for byte with KeepBytes.
TEST(Utf8, RefusesEveryMalformedForm) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string replaced;
    };
    // One U+FFFD is due per bad byte, not per sequence: E0 80 AF would decode to 2F, a slash, but
    // gives three. In C3 followed by "(", only C3 is replaced and the parenthesis survives.
    const std::vector<Case> cases = {
        {"overlong a", "\xC1\x81", U"\uFFFD\uFFFD"},
        {"overlong slash in three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a lead byte past F4", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a lone continuation byte", "a\x80z", U"a\uFFFDz"},
        {"cut short", "ma\xC3", U"ma\uFFFD"},
        {"cut short in four bytes", "\xF0\x9F\x93", U"\uFFFD\uFFFD\uFFFD"},
        {"a lead byte before ASCII", "\xC3(", U"\uFFFD("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(IsValidUtf8(c.bytes));
        EXPECT_EQ(DecodeUtf8(c.bytes, Utf8Errors::Replace), c.replaced);
        EXPECT_EQ(EncodeUtf8(DecodeUtf8(c.bytes, Utf8Errors::KeepBytes), Utf8Errors::KeepBytes), c.bytes);
    }
}

TEST(Utf8, ReadsAndWritesEveryWellFormedLength) {
    // F4 8F BF BF is the highest valid sequence; the next one, F4 90 80 80, would be 0x110000 and
    // is among the refused forms above.
    const std::string text = "a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x93\x80\xF4\x8F\xBF\xBF";  // a ç € 📀 U+10FFFF
    const std::u32string points = U"a\u00E7\u20AC\U0001F4C0\U0010FFFF";
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_EQ(DecodeUtf8(text, Utf8Errors::Replace), points);
    EXPECT_EQ(EncodeUtf8(points, Utf8Errors::Replace), text);
}

// What UTF-8 cannot carry is never written as if it could.
TEST(Utf8, WritesNoSurrogateOrValuePastTheLastCodePoint) {
    // Both ends of the surrogate range, one value inside it, and the first value past U+10FFFF.
    for (char32_t point : {char32_t{0xD800}, char32_t{0xDC80}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        SCOPED_TRACE(static_cast<unsigned>(point));
        std::string out;
        AppendUtf8(out, point);
        EXPECT_EQ(out, "\xEF\xBF\xBD");
        EXPECT_EQ(EncodeUtf8(std::u32string(1, point), Utf8Errors::Replace), "\xEF\xBF\xBD");
    }
}

TEST(Utf8, ReadsUtf16WithLoneSurrogatesReplaced) {
    EXPECT_EQ(Utf16ToUtf8(u"Zukor\u00E1 \U0001F4C0"), "Zukor\xC3\xA1 \xF0\x9F\x93\x80");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xBD escape.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t{0xD83D}, u'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDC80}}), "\xEF\xBF\xBD");
    // A low surrogate ahead of a high one is no pair, so each is replaced separately.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDCA0}, char16_t{0xD800}}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zuk::text
