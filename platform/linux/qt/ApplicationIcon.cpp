#include "platform/linux/qt/ApplicationIcon.h"

#include <QBitmap>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <cstdint>

#include "platform/linux/qt/Form1Controls.h"

namespace zuk {

namespace {

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// Qt reads a 24-bit icon image without its AND mask, which would put the car
// on a black square. The mask is read from the icon file itself: the image's
// bitmap header, the 24-bit colour rows, then one bit a pixel, bottom-up,
// rows padded to four bytes; a set bit is transparent.
QBitmap MaskOf(const QByteArray& ico, const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const qsizetype imageAt = LittleEndian(ico, 6 + 12, 4);
    const qsizetype headerSize = LittleEndian(ico, imageAt, 4);
    const int bitCount = static_cast<int>(LittleEndian(ico, imageAt + 14, 2));
    const qsizetype colourRow = ((width * bitCount + 31) / 32) * 4;
    const qsizetype maskRow = ((width + 31) / 32) * 4;
    const qsizetype maskAt = imageAt + headerSize + colourRow * height;
    if (maskAt + maskRow * height > ico.size()) return {};

    QImage mask(width, height, QImage::Format_MonoLSB);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));  // transparent
    mask.setColor(1, qRgb(0, 0, 0));        // opaque
    for (int y = 0; y < height; ++y) {
        const qsizetype row = maskAt + maskRow * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const bool transparent = (static_cast<std::uint8_t>(ico.at(row + x / 8)) >> (7 - x % 8)) & 1;
            mask.setPixel(x, y, transparent ? 0 : 1);
        }
    }
    return QBitmap::fromImage(mask);
}

}  // namespace

QIcon ApplicationIcon() {
    QFile file(QString::fromLatin1(kIconResource));
    file.open(QIODevice::ReadOnly);
    const QByteArray ico = file.readAll();
    const QImage image = QImage::fromData(ico, "ICO");
    QPixmap pixmap = QPixmap::fromImage(image);
    const QBitmap mask = MaskOf(ico, image);
    if (!mask.isNull()) pixmap.setMask(mask);
    return QIcon(pixmap);
}

}  // namespace zuk
