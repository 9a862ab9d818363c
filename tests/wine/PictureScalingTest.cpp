// The background picture's resampling, checked natively: it runs on plain
// pixels, the same code the Windows window draws with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "backends/windows/PictureScaling.h"

namespace zuk {
namespace {

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

PixelImage Gradient(int width, int height) {
    PixelImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto red = static_cast<std::uint32_t>(x * 255 / (width - 1));
            const auto green = static_cast<std::uint32_t>(y * 255 / (height - 1));
            image.pixels.push_back(red << 16 | green << 8 | 0x40);
        }
    }
    return image;
}

TEST(PictureScaling, SameSizeGivesTheSamePixels) {
    PixelImage noise{7, 5, {}};
    for (int i = 0; i < 35; ++i) noise.pixels.push_back(static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF);
    EXPECT_EQ(ScaleImage(noise, 7, 5).pixels, noise.pixels);
}

TEST(PictureScaling, AFlatColourStaysFlatAtEveryScale) {
    const PixelImage flat{9, 6, std::vector<std::uint32_t>(54, 0x80C020)};
    for (auto [width, height] : {std::pair{18, 12}, {13, 9}, {4, 3}, {1, 1}, {27, 5}}) {
        const PixelImage scaled = ScaleImage(flat, width, height);
        ASSERT_EQ(scaled.pixels.size(), static_cast<std::size_t>(width * height));
        for (std::uint32_t pixel : scaled.pixels) ASSERT_EQ(pixel, 0x80C020u) << width << "x" << height;
    }
}

TEST(PictureScaling, AGradientStaysAGradientWithinAStep) {
    // Enlarged by 1.5 and shrunk by 2: every pixel lies close to the ramp at
    // its centre, away from the edges where the filter loses its outer taps.
    const PixelImage ramp = Gradient(40, 30);
    for (auto [width, height] : {std::pair{60, 45}, {20, 15}}) {
        const PixelImage scaled = ScaleImage(ramp, width, height);
        for (int y = 2; y < height - 2; ++y) {
            for (int x = 2; x < width - 2; ++x) {
                const std::uint32_t pixel = scaled.pixels[static_cast<std::size_t>(y * width + x)];
                const double sourceX = (x + 0.5) * 40 / width - 0.5;
                const double sourceY = (y + 0.5) * 30 / height - 0.5;
                EXPECT_NEAR(Channel(pixel, 16), sourceX * 255 / 39, 2.0) << x << "," << y;
                EXPECT_NEAR(Channel(pixel, 8), sourceY * 255 / 29, 2.0) << x << "," << y;
                EXPECT_EQ(Channel(pixel, 0), 0x40);
            }
        }
    }
}

TEST(PictureScaling, DoublingKeepsAHardEdgeSharpAndInRange) {
    // Black left half, white right half: the doubled edge stays within two
    // pixels, and the cubic's overshoot is clipped, not wrapped round.
    PixelImage edge{8, 1, {}};
    for (int x = 0; x < 8; ++x) edge.pixels.push_back(x < 4 ? 0x000000 : 0xFFFFFF);
    const PixelImage doubled = ScaleImage(edge, 16, 1);
    for (int x = 0; x < 16; ++x) {
        const int red = Channel(doubled.pixels[static_cast<std::size_t>(x)], 16);
        if (x <= 6) {
            EXPECT_LE(red, 8) << x;
        }
        if (x >= 9) {
            EXPECT_GE(red, 247) << x;
        }
    }
    EXPECT_LT(Channel(doubled.pixels[7], 16), 128);
    EXPECT_GT(Channel(doubled.pixels[8], 16), 128);
}

TEST(PictureScaling, ShrinkingAveragesFineDetailInsteadOfPickingPixels) {
    // One-pixel stripes shrunk to a quarter: picking pixels would give black
    // or white; every source pixel counting gives grey.
    PixelImage stripes{64, 1, {}};
    for (int x = 0; x < 64; ++x) stripes.pixels.push_back(x % 2 ? 0xFFFFFF : 0x000000);
    const PixelImage small = ScaleImage(stripes, 16, 1);
    for (int x = 1; x < 15; ++x) EXPECT_NEAR(Channel(small.pixels[static_cast<std::size_t>(x)], 8), 128, 8) << x;
}

TEST(PictureScaling, EmptyInOrOutGivesEmpty) {
    const PixelImage some{2, 2, {1, 2, 3, 4}};
    EXPECT_TRUE(ScaleImage(some, 0, 5).pixels.empty());
    EXPECT_TRUE(ScaleImage(some, 5, -1).pixels.empty());
    EXPECT_TRUE(ScaleImage(PixelImage{}, 3, 3).pixels.empty());
}

}  // namespace
}  // namespace zuk
