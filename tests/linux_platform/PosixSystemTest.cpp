/*
 * Exercises the POSIX helpers that find the running program's folder, cut a path down to its
 * parent, read an environment variable and tell whether a normal file exists. Path rules are held
 * in tables of input and expected result, and a mismatch prints the path that caused it. The file
 * check runs on a real tree laid out in a temporary folder, because links and folders have to
 * exist on disk to be told apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/linux_platform/TempFolder.h"
#include "libs/posix/ProgramFolder.h"
#include "backends/posix/PosixSystem.h"

namespace zuk::test {
namespace {

TEST(ExecutableFolder, IsTheFolderOfTheRunningTestProgram) {
    // Symbolic links in the build path are resolved first, so the two strings can match.
    EXPECT_EQ(ExecutableFolder(), std::filesystem::canonical(ZUK_TEST_BINARY_DIR).string());
}

TEST(ParentFolder, NoTrailingSlashExceptAtTheRoot) {
    // A trailing slash counts as an empty last name: "/a/b/" gives "/a/b", not "/a".
    const struct {
        std::string path, folder;
    } cases[] = {
        {"/a/b", "/a"}, {"/a", "/"}, {"/", "/"}, {"/a//b", "/a"}, {"/My Disc/Setup", "/My Disc"}, {"/a/b/", "/a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParentFolder(c.path), c.folder) << c.path;
}

TEST(EnvironmentValue, ValueAsSetEmptyWhenUnset) {
    constexpr const char* kName = "ZUK_TEST_VARIABLE";
    ::setenv(kName, " C:\\Program Files ", 1);
    EXPECT_EQ(EnvironmentValue(kName), " C:\\Program Files ");
    ::setenv(kName, "", 1);
    EXPECT_EQ(EnvironmentValue(kName), "");
    ::unsetenv(kName);
    EXPECT_EQ(EnvironmentValue(kName), "");
}

TEST(NormalFileExists, OnlyVisibleRegularFiles) {
    TempFolder folder;
    folder.Write("ZUK/zuk.exe", "MZ");
    folder.Write("ZUK/.hidden", "x");
    // Only the last name's dot hides a file, so this one is expected to be found.
    folder.Write(".secret/visible.txt", "x");
    std::filesystem::create_directory(folder / "ZUK/sub");
    std::filesystem::create_symlink(folder / "ZUK/zuk.exe", folder / "ZUK/link.exe");
    std::filesystem::create_symlink(folder / "ZUK/sub", folder / "ZUK/folder-link");
    // The target is never created, which leaves a link to nothing.
    std::filesystem::create_symlink(folder / "ZUK/missing", folder / "ZUK/dangling");

    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {folder / "ZUK/zuk.exe", true},
        {folder / R"(ZUK\zuk.exe)", true},
        {folder / "ZUK/link.exe", true},
        {folder / ".secret/visible.txt", true},
        {folder / "ZUK/sub", false},
        {folder / "ZUK", false},
        {folder / "ZUK/.hidden", false},
        {folder / R"(ZUK\.hidden)", false},
        {folder / "ZUK/folder-link", false},
        {folder / "ZUK/dangling", false},
        {folder / "ZUK/missing.exe", false},
        {folder / "ZUK/zuk.exe/", false},
        {folder / "ZUK/zuk.exe/inner", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalFileExists(c.path), c.exists) << c.path;
}

}  // namespace
}  // namespace zuk::test
