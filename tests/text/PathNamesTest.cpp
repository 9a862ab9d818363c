#include "libs/text/PathNames.h"

#include <gtest/gtest.h>

#include <string>

namespace zuk::text {
namespace {

TEST(JoinPath, PutsExactlyOneSeparatorBetweenFolderAndName) {
    struct Case {
        std::string folder, name;
        char separator;
        std::string joined;
    };
    const Case cases[] = {
        {"C:\\Temp", "ZUK", '\\', "C:\\Temp\\ZUK"},
        {"C:\\Program Files", "ZUK", '\\', "C:\\Program Files\\ZUK"},
        {"D:\\", "ZUK", '\\', "D:\\ZUK"},                       // a drive root keeps its one backslash
        {"\\\\?\\D:\\", ".unzip-7", '\\', "\\\\?\\D:\\.unzip-7"},  // and so does one behind the device prefix
        {"\\\\srv\\share", "ZUK", '\\', "\\\\srv\\share\\ZUK"},
        {"C:\\Temp\\ZUK", "zuk.exe", '\\', "C:\\Temp\\ZUK\\zuk.exe"},
        {"", "ZUK", '\\', "\\ZUK"},                             // no folder: from the root
        {"C:\\A\\\\", "x", '\\', "C:\\A\\\\x"},                 // a doubled ending is the folder's own
        {"/usr/bin", "xdg-open", '/', "/usr/bin/xdg-open"},
        {"/usr/bin/", "xdg-open", '/', "/usr/bin/xdg-open"},
        {"/", "ZUK", '/', "/ZUK"},
        {"", "tmp", '/', "/tmp"},
        {".", "tool", '/', "./tool"},
        {"/media/cd\\", "Utils", '/', "/media/cd\\/Utils"},     // a backslash is a name character on Linux
        {"Pasta", "sub/arquivo.txt", '/', "Pasta/sub/arquivo.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " + " + c.name);
        EXPECT_EQ(JoinPath(c.folder, c.name, c.separator), c.joined);
    }
}

TEST(IsAbsoluteName, FollowsWindowsRuleForDrivesAndLeadingSeparators) {
    struct Case {
        std::string name;
        bool absolute;
        bool drive;
    };
    const Case cases[] = {
        {"C:\\Temp", true, true},
        {"c:/temp", true, true},
        {"C:fora.txt", true, true},  // drive C's own current folder, not ours
        {"z:", true, true},
        {"\\fora.txt", true, false},
        {"/fora.txt", true, false},
        {"\\\\srv\\share\\x", true, false},
        {"\\\\?\\D:\\x", true, false},
        {"fora.txt", false, false},
        {"Pasta\\fora.txt", false, false},
        {"./fora.txt", false, false},
        {"..\\fora.txt", false, false},
        {"a:b", true, true},          // read as drive A
        {"ab:c", false, false},       // no drive: a colon later in a name is another matter
        {"1:x", false, false},        // drives are letters
        {"\xC3\x89:x", false, false}, // and ASCII ones
        {":x", false, false},
        {"", false, false},
        {"C", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAbsoluteName(c.name), c.absolute);
        EXPECT_EQ(StartsWithDrive(c.name), c.drive);
    }
}

}  // namespace
}  // namespace zuk::text
