// Resampling of the background picture to the size its control has at the
// window's DPI. Plain pixels in, plain pixels out: no system call, so the
// filter behaves the same on every Windows version and under test.
#pragma once

#include <cstdint>
#include <vector>

namespace zuk {

// Rows top to bottom, each pixel 0x00RRGGBB (the layout of a 32-bit DIB).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The image resampled to width x height with a Catmull-Rom (bicubic) filter,
// widened when shrinking so that every source pixel counts. Pixel centres
// map onto pixel centres; taps beyond the edges are left out and the rest
// weighted up. The same size gives back the same pixels. An empty image or
// an empty target size gives an empty image.
PixelImage ScaleImage(const PixelImage& source, int width, int height);

}  // namespace zuk
