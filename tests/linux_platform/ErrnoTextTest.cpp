#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "libs/posix/ErrnoText.h"

namespace zuk::test {
namespace {

// The wording every Linux part of the project puts after its own words:
// the C library's, here in the "C" locale the test runs in (it never calls
// setlocale), with its own fallback for a number it does not know.
TEST(ErrnoText, TheCLibrarysWordingWithoutALineBreak) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "No such file or directory"},
        {EACCES, "Permission denied"},
        {EISDIR, "Is a directory"},
        {123456, "Unknown error 123456"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrnoText(c.error), c.text) << c.error;
}

}  // namespace
}  // namespace zuk::test
