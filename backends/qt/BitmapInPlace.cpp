#include "backends/qt/BitmapInPlace.h"

#include <QList>
#include <QRgb>

#include <cstdint>

namespace zuk {

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr qsizetype kPaletteEntrySize = 4;  // blue, green, red, unused
constexpr int kMaxColours = 256;

std::uint32_t Unsigned(const uchar* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

std::int32_t Signed32(const uchar* at) { return static_cast<std::int32_t>(Unsigned(at, 4)); }

}  // namespace

QImage BitmapInPlace(const uchar* bytes, qsizetype size) {
    if (bytes == nullptr || size < kFileHeaderSize + kInfoHeaderSize) return {};
    if (bytes[0] != 'B' || bytes[1] != 'M') return {};
    const uchar* info = bytes + kFileHeaderSize;
    const std::uint32_t infoSize = Unsigned(info, 4);
    const std::int32_t width = Signed32(info + 4);
    const std::int32_t storedHeight = Signed32(info + 8);
    const std::uint32_t planes = Unsigned(info + 12, 2);
    const std::uint32_t bitsPerPixel = Unsigned(info + 14, 2);
    const std::uint32_t compression = Unsigned(info + 16, 4);
    const std::uint32_t coloursUsed = Unsigned(info + 32, 4);
    // Bottom-up rows (a positive height) would have to be turned over, that
    // is copied; INT32_MIN has no positive counterpart.
    if (infoSize < kInfoHeaderSize || width <= 0 || storedHeight >= 0 || storedHeight == INT32_MIN) return {};
    if (planes != 1 || bitsPerPixel != 8 || compression != 0 || coloursUsed > kMaxColours) return {};

    const qsizetype height = -qsizetype{storedHeight};
    const qsizetype colours = coloursUsed == 0 ? kMaxColours : coloursUsed;
    const qsizetype paletteAt = kFileHeaderSize + qsizetype{infoSize};
    const qsizetype pixelsAt = Unsigned(bytes + 10, 4);
    const qsizetype stride = (qsizetype{width} + 3) & ~qsizetype{3};
    if (paletteAt > size || colours > (pixelsAt - paletteAt) / kPaletteEntrySize) return {};
    if (pixelsAt > size || height > (size - pixelsAt) / stride) return {};

    // Every byte names an entry: those that the file leaves out are black,
    // so that no pixel can reach past the table.
    QList<QRgb> table(kMaxColours, qRgb(0, 0, 0));
    for (qsizetype i = 0; i < colours; ++i) {
        const uchar* entry = bytes + paletteAt + i * kPaletteEntrySize;
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    // The const constructor keeps the image read-only: it never writes to
    // the bytes, and the colour table is the image's own.
    QImage image(bytes + pixelsAt, width, static_cast<int>(height), stride, QImage::Format_Indexed8);
    image.setColorTable(table);
    return image;
}

}  // namespace zuk
