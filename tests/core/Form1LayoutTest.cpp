// The Zukora menu's layout against the geometry facts the window is built on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/window/Form1Layout.h"
#include "fakes/MenuControls.h"

namespace zuk::test {
namespace {

// Holds edges, not sizes; width and height are differences of two edges.
struct Rect {
    int left, top, right, bottom;
};
// The far edges are converted from the sum in twips, not by adding a rounded width to a rounded
// left. With 15 twips to the pixel, left 8 and width 8 end at 16 twips, pixel 1; rounded apart
// they would give 1 + 1 = 2.
Rect PixelsOf(const ControlLayout& c) {
    return {TwipsToPixels(c.left), TwipsToPixels(c.top), TwipsToPixels(c.left + c.width),
            TwipsToPixels(c.top + c.height)};
}

TEST(Form1Layout, ButtonColumnAndPictureInPixelsAt96Dpi) {
    EXPECT_EQ(TwipsToPixels(BuiltInMenu().clientWidth), 356);
    EXPECT_EQ(TwipsToPixels(BuiltInMenu().clientHeight), 482);
    // Expects the buttons in the controls list from top to bottom, 40 pixels apart. With a height
    // of 33, that leaves 7 pixels between neighbours.
    int expectedTop = 192;
    for (const auto& c : BuiltInMenu().controls) {
        const Rect r = PixelsOf(c);
        if (c.kind == ControlKind::Picture) {
            // The picture reaches past the client area of 356 x 482: it runs from -8 to 357 across
            // and from 0 to 484 down.
            EXPECT_EQ(r.left, -8);
            EXPECT_EQ(r.top, 0);
            EXPECT_EQ(r.right - r.left, 365);
            EXPECT_EQ(r.bottom - r.top, 484);
            continue;
        }
        EXPECT_EQ(r.left, 80) << c.name;
        EXPECT_EQ(r.right, 281) << c.name;
        EXPECT_EQ(r.top, expectedTop) << c.name;
        EXPECT_EQ(r.bottom - r.top, 33) << c.name;
        expectedTop += 40;
    }
    // The loop has gone one step past the last button. Seven buttons leave expectedTop at 192 + 7
    // * 40 = 472, and 472 - 40 + 33 = 465, so a button more or less fails here too.
    EXPECT_EQ(expectedTop - 40 + 33, 465);  // the last button ends at 465, 17 px above the bottom
}

TEST(Form1Layout, ClientSizeAtTheCommonScreenResolutions) {
    struct Case {
        int dpi, width, height;
    };
    // 7230 twips at 120 dpi are 602.5 pixels: rounded, not cut off.
    for (const Case c : {Case{96, 356, 482}, Case{120, 445, 603}, Case{144, 534, 723}, Case{192, 712, 964}}) {
        EXPECT_EQ(TwipsToPixels(BuiltInMenu().clientWidth, c.dpi), c.width) << c.dpi;
        EXPECT_EQ(TwipsToPixels(BuiltInMenu().clientHeight, c.dpi), c.height) << c.dpi;
    }
}

// Halves round away from zero. At 120 dpi a pixel is 12 twips, so 6 gives 1 and -6 gives -1; at 96
// dpi it is 15 twips, so 7 gives 0 and 8 gives 1. Plain integer division would cut all four to 0.
TEST(Form1Layout, TwipsRoundToTheNearestPixelOnBothSidesOfZero) {
    struct Case {
        int twips, dpi, pixels;
    };
    for (const Case c : {Case{7, 96, 0}, Case{8, 96, 1}, Case{-7, 96, 0}, Case{-8, 96, -1}, Case{-120, 120, -10},
                         Case{-120, 144, -12}, Case{3015, 120, 251}, Case{6, 120, 1}, Case{-6, 120, -1},
                         Case{1440 * 1000, 192, 192000}}) {
        EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi << " dpi";
    }
}

TEST(Form1Layout, ButtonsKeepTheirGapsAndStayInsideTheClientAreaAtEveryResolution) {
    for (int dpi : {96, 120, 144, 168, 192, 240, 288}) {
        int previousBottom = 0;
        for (const auto& c : BuiltInMenu().controls) {
            // The picture starts at 0 and ends below the client area, so it would fail both
            // checks.
            if (c.kind != ControlKind::PushButton) continue;
            const int top = TwipsToPixels(c.top, dpi);
            const int bottom = TwipsToPixels(c.top + c.height, dpi);
            // Strictly greater, so at least one pixel stays free between two buttons after
            // rounding.
            EXPECT_GT(top, previousBottom) << c.name << " at " << dpi;
            EXPECT_LE(bottom, TwipsToPixels(BuiltInMenu().clientHeight, dpi)) << c.name << " at " << dpi;
            previousBottom = bottom;
        }
    }
}

TEST(Form1Layout, StackingPutsEveryButtonAboveThePictureAndNamesEachControlOnce) {
    const auto& stacking = BuiltInMenu().stacking;
    // The stacking runs from front to back. The picture overlaps the whole button column, so it
    // has to be last.
    EXPECT_EQ(stacking.back(), Id("Picture1"));
    EXPECT_EQ(std::set<ControlId>(stacking.begin(), stacking.end()).size(), BuiltInMenu().controls.size());
}

TEST(Form1Layout, TabWalksTheColumnDownThenThePictureAndWraps) {
    ControlId at = Id("cmdreadme");
    const ControlId expected[] = {Id("cmdocodigo"),    Id("cmdmonografia"), Id("cmdinstjava"),
                                  Id("cmdinsprolog"),  Id("cmdmanualuser"), Id("cmdsimvec"),
                                  Id("Picture1"),      Id("cmdreadme")};
    for (ControlId next : expected) {
        const ControlId from = at;
        at = NextInFocusOrder(BuiltInMenu(), at, true);
        EXPECT_EQ(at, next);
        // Each step is taken back at once, which tests the backward direction over the same ring,
        // including the wrap from cmdreadme to Picture1.
        EXPECT_EQ(NextInFocusOrder(BuiltInMenu(), at, false), from);
    }
}

}  // namespace
}  // namespace zuk::test
