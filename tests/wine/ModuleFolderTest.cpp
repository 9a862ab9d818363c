/*
 * Runs FolderOfModule over a table of module paths and compares each result exactly with the
 * folder written beside it.
 */
#include "backends/windows/ModuleFolder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zuk {
namespace {

struct FolderCase {
    const char* modulePath;
    const char* folder;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case is printed by
// its path and not as the struct's raw bytes.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.modulePath; }

class FolderOfModuleTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfModuleTest, DropsTheFileNameAndKeepsARootsBackslash) {
    EXPECT_EQ(FolderOfModule(GetParam().modulePath), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(ModulePaths, FolderOfModuleTest,
                         testing::Values(FolderCase{R"(C:\Medium\Setup.exe)", R"(C:\Medium)"},
                                         FolderCase{R"(Z:\tmp\Mídia de teste\Setup.exe)", R"(Z:\tmp\Mídia de teste)"},
                                         FolderCase{R"(D:\Setup.exe)", R"(D:\)"},
                                         FolderCase{R"(\\?\D:\Setup.exe)", R"(\\?\D:\)"},
                                         FolderCase{R"(\\srv\share\dir\Setup.exe)", R"(\\srv\share\dir)"},
                                         FolderCase{R"(\\srv\share\Setup.exe)", R"(\\srv\share)"},
                                         FolderCase{"Setup.exe", ""}));

}  // namespace
}  // namespace zuk
