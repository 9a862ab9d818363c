#include "backends/qt/QtPlatformOrder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

namespace zuk {
namespace {

struct OrderCase {
    const char* asked;
    bool waylandSession;
    const char* order;
};

TEST(QtPlatformOrder, TheAskedPluginFirstThenTheMediumsOwnSessionKindFirst) {
    const OrderCase cases[] = {
        {"", false, "xcb;wayland"},
        {"", true, "wayland;xcb"},
        // Asked for Wayland where only X runs: Qt tries it, then X11.
        {"wayland", false, "wayland;xcb"},
        {"xcb", true, "xcb;wayland"},
        // A plugin the medium does not bring, with its arguments.
        {"eglfs:/dev/fb1", false, "eglfs:/dev/fb1;xcb;wayland"},
        {"wayland-egl", true, "wayland-egl;wayland;xcb"},
        // A list of the user's own, empty entries left out, named plugins not repeated.
        {"wayland;;xcb:nograb", false, "wayland;xcb:nograb"},
        {";offscreen;", true, "offscreen;wayland;xcb"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string("asked \"") + c.asked + "\"" + (c.waylandSession ? " on Wayland" : ""));
        EXPECT_EQ(QtPlatformOrder(c.asked, c.waylandSession), c.order);
    }
}

class QtPlatformFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) ::unsetenv(name);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(QtPlatformFallbackTest, TheUsersValueComesBackAsItWas) {
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    QtPlatformFallback fallback;
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland;xcb");
    fallback.GiveBack();
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
}

TEST_F(QtPlatformFallbackTest, NoValueComesBackAsNone) {
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    {
        QtPlatformFallback fallback;
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland;xcb");
    }
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
}

}  // namespace
}  // namespace zuk
