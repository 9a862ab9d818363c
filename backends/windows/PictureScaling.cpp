/*
 * Resamples a 32-bit pixel image in two passes, one per axis, so each pass weighs a short run of
 * pixels instead of a square block. ScaleImage asks TapsFor for the weights of each axis, which
 * takes them from CatmullRom. It then sums source rows into an intermediate image of doubles and
 * sums that image's columns into the result. ToChannel rounds only at the very end, so no rounding
 * error passes from one pass to the next.
 */
#include "backends/windows/PictureScaling.h"

#include <algorithm>
#include <cmath>

namespace zuk {

namespace {

constexpr double kSupport = 2.0;  // the cubic reaches two pixels either side

// Gives 1 at distance 0 and 0 at distances 1 and 2, so an unscaled axis would reproduce its
// pixels. Between 1 and 2 the weight is negative, for example -0.0703 at 1.25, which keeps edges
// crisp.
double CatmullRom(double x) {
    x = std::fabs(x);
    if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

// For each target position along one axis, the first source index and the
// weights of the source pixels from there on.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Taps> TapsFor(int sourceLength, int targetLength) {
    const double scale = static_cast<double>(targetLength) / sourceLength;
    // Shrinking stretches the filter over the source so that it also
    // averages the pixels that fall between target centres.
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
    const double reach = kSupport * stretch;
    std::vector<Taps> all(static_cast<std::size_t>(targetLength));
    for (int t = 0; t < targetLength; ++t) {
        // The target pixel's centre in source coordinates. Going from 4 pixels to 2, scale is 0.5
        // and reach 4, so target 0 has its centre at 1.0 and its range -3 to 5 is cut to pixels 0
        // to 3.
        const double centre = (t + 0.5) / scale;
        const int first = std::max(0, static_cast<int>(std::floor(centre - reach)));
        const int last = std::min(sourceLength - 1, static_cast<int>(std::ceil(centre + reach)));
        Taps& taps = all[static_cast<std::size_t>(t)];
        taps.first = first;
        double total = 0.0;
        for (int s = first; s <= last; ++s) {
            const double weight = CatmullRom((s + 0.5 - centre) / stretch);
            taps.weights.push_back(weight);
            total += weight;
        }
        // Brings the weights to a sum of 1, so a flat colour keeps its value. In the 4 to 2 case
        // they add up to about 1.89 before this.
        if (total != 0.0) {
            for (double& weight : taps.weights) weight /= total;
        }
    }
    return all;
}

// Negative weights can push a sum below 0 or above 255; without the clamp, -3 would wrap to 253.
std::uint8_t ToChannel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

PixelImage ScaleImage(const PixelImage& source, int width, int height) {
    // Only the dimensions are checked, so pixels must hold width times height entries.
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return {};
    if (width == source.width && height == source.height) return source;

    // Across first, into a float image of target width and source height;
    // then down. The channels stay unclamped until the end.
    const std::vector<Taps> across = TapsFor(source.width, width);
    const std::vector<Taps> down = TapsFor(source.height, height);
    std::vector<double> middle(static_cast<std::size_t>(width) * source.height * 3);
    for (int y = 0; y < source.height; ++y) {
        const std::uint32_t* row = &source.pixels[static_cast<std::size_t>(y) * source.width];
        for (int x = 0; x < width; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            double red = 0, green = 0, blue = 0;
            for (std::size_t i = 0; i < taps.weights.size(); ++i) {
                const std::uint32_t pixel = row[taps.first + static_cast<int>(i)];
                red += taps.weights[i] * ((pixel >> 16) & 0xFF);
                green += taps.weights[i] * ((pixel >> 8) & 0xFF);
                blue += taps.weights[i] * (pixel & 0xFF);
            }
            double* out = &middle[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = red;
            out[1] = green;
            out[2] = blue;
        }
    }

    PixelImage target{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const Taps& taps = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            double red = 0, green = 0, blue = 0;
            for (std::size_t i = 0; i < taps.weights.size(); ++i) {
                // The tap index picks a row of the intermediate image, which is already as wide as
                // the target.
                const double* in = &middle[(static_cast<std::size_t>(taps.first + static_cast<int>(i)) * width + x) * 3];
                red += taps.weights[i] * in[0];
                green += taps.weights[i] * in[1];
                blue += taps.weights[i] * in[2];
            }
            target.pixels[static_cast<std::size_t>(y) * width + x] =
                (static_cast<std::uint32_t>(ToChannel(red)) << 16) | (static_cast<std::uint32_t>(ToChannel(green)) << 8) |
                ToChannel(blue);
        }
    }
    return target;
}

}  // namespace zuk
