#include "libs/text/WindowsNameKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuk::text {
namespace {

// Pairs of names and whether Windows takes them for one file. The table is
// checked against Windows' own comparison on every unit under Wine; these are
// the cases people meet.
TEST(WindowsNameKey, FoldsCaseAsWindowsDoes) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"Leia-me.txt", "LEIA-ME.TXT", true},
        {"configuração.ini", "CONFIGURAÇÃO.INI", true},
        {"ÿ.txt", "Ÿ.txt", true},             // Latin-1 into Latin Extended-A
        {"ǎ.txt", "Ǎ.txt", true},             // Latin Extended-B
        {"ά.txt", "Ά.txt", true},             // Greek with tonos
        {"ѐ.txt", "Ѐ.txt", true},             // Cyrillic
        {"ａ.txt", "Ａ.txt", true},           // full width
        {"ⓐ.txt", "Ⓐ.txt", true},             // circled letters
        {"µ.txt", "Μ.txt", false},            // the micro sign is no Greek mu
        {"ı.txt", "I.txt", false},            // dotless i
        {"ſ.txt", "S.txt", false},            // long s
        {"ς.txt", "Σ.txt", false},            // final sigma
        {"ǅ.txt", "Ǆ.txt", false},            // a titlecase digraph
        {"straße", "STRASSE", false},         // no letter becomes two
        {"𐐨.txt", "𐐀.txt", false},           // beyond the BMP nothing folds
        {"Relatório", "Relatorio", false},    // accents count
        {"Usuário", "Usua\u0301rio", false},  // and so does their form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(SameWindowsName(c.a, c.b), c.same);
    }
}

TEST(WindowsNameKey, KeepsBytesThatAreNoUtf8) {
    // An overlong "a" is not "a", and its bytes stay what they were.
    EXPECT_FALSE(SameWindowsName("\xC1\x81", "a"));
    EXPECT_FALSE(SameWindowsName("\xC1\x81", "A"));
    EXPECT_EQ(WindowsNameKey("x\xE9y"), "X\xE9Y");
}

TEST(WindowsNameKey, MapsUnitsNotPoints) {
    EXPECT_EQ(WindowsUpcase(u'a'), u'A');
    EXPECT_EQ(WindowsUpcase(char16_t{0xD801}), char16_t{0xD801});
    EXPECT_EQ(WindowsUpcase(char32_t{0x10428}), char32_t{0x10428});
    EXPECT_EQ(WindowsUpcase(char32_t{0xFF41}), char32_t{0xFF21});
}

}  // namespace
}  // namespace zuk::text
