#include "platform/linux/qt/ApplicationIcon.h"

#include <QByteArray>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <cstdint>

#include "platform/linux/qt/Form1Controls.h"

namespace zuk {

namespace {

// The icon is decoded here rather than by Qt's ICO plugin: loading a plugin
// at start costs more than the whole decoding, and the plugin would drop the
// AND mask of a 24-bit image anyway, putting the car on a black square.

constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr int kLargestSide = 256;

std::uint32_t LittleEndian(QByteArrayView bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Bitmap rows are padded to whole 32-bit words.
qsizetype RowBytes(int width, int bitsPerPixel) { return ((qsizetype{width} * bitsPerPixel + 31) / 32) * 4; }

}  // namespace

QImage DecodeIcon(QByteArrayView ico) {
    // Directory: reserved 0, type 1 (icon), image count; then one entry per
    // image whose last field is the offset of that image's bitmap.
    if (ico.size() < kDirectorySize + kEntrySize) return {};
    if (LittleEndian(ico, 0, 2) != 0 || LittleEndian(ico, 2, 2) != 1 || LittleEndian(ico, 4, 2) == 0) return {};
    const qsizetype imageAt = LittleEndian(ico, kDirectorySize + 12, 4);
    if (imageAt < kDirectorySize + kEntrySize || imageAt > ico.size() - kInfoHeaderSize) return {};

    // BITMAPINFOHEADER; its height counts the colour rows and the mask rows.
    const qsizetype headerSize = LittleEndian(ico, imageAt, 4);
    const auto width = static_cast<std::int32_t>(LittleEndian(ico, imageAt + 4, 4));
    const auto doubleHeight = static_cast<std::int32_t>(LittleEndian(ico, imageAt + 8, 4));
    const std::uint32_t planes = LittleEndian(ico, imageAt + 12, 2);
    const std::uint32_t bitCount = LittleEndian(ico, imageAt + 14, 2);
    const std::uint32_t compression = LittleEndian(ico, imageAt + 16, 4);
    if (headerSize < kInfoHeaderSize || width < 1 || width > kLargestSide || doubleHeight < 2 ||
        doubleHeight > 2 * kLargestSide || doubleHeight % 2 != 0 || planes != 1 || bitCount != 24 || compression != 0)
        return {};
    const int height = doubleHeight / 2;

    // Both bitmaps are stored bottom-up: first the BGR colour rows, then the
    // mask with one bit a pixel, high bit first, a set bit transparent.
    const qsizetype colourRow = RowBytes(width, 24);
    const qsizetype maskRow = RowBytes(width, 1);
    const qsizetype colourAt = imageAt + headerSize;
    const qsizetype maskAt = colourAt + colourRow * height;
    if (headerSize > ico.size() - imageAt || maskRow * height > ico.size() - maskAt) return {};

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(ico.data());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* colour = bytes + colourAt + colourRow * (height - 1 - y);
        const std::uint8_t* mask = bytes + maskAt + maskRow * (height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            const std::uint8_t* bgr = colour + 3 * x;
            out[x] = transparent ? 0 : qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return image;
}

QIcon ApplicationIcon() {
    // Uncompressed resource data comes straight from the executable's image.
    const QByteArray ico = QResource(QString::fromLatin1(kIconResource)).uncompressedData();
    const QImage image = DecodeIcon(ico);
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace zuk
