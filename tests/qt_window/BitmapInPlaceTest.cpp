// The window's picture is drawn from the bitmap built into the executable,
// where it lies: its pixels are not copied, every pixel shows its colour, and
// a file of another form, or cut short, gives no image at all.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QResource>
#include <QtEndian>

#include <cstdint>
#include <functional>
#include <string>

#include "backends/qt/BitmapInPlace.h"
#include "backends/qt/Form1Controls.h"

namespace zuk {
namespace {

// Builds tiny bitmaps in memory, breaks them one field at a time and checks what BitmapInPlace
// makes of them. The offsets here let a test overwrite one header field of an otherwise good file.
// SmallBitmap gives the good file, FromBytes hands it over, and each damaged variant must come
// back as a null image. The picture built into the executable takes the same route and is
// compared, pixel by pixel, with the GIF.
constexpr int kHeightAt = 22;
constexpr int kBitsAt = 28;
constexpr int kCompressionAt = 30;
constexpr int kColoursUsedAt = 46;
constexpr int kPixelsOffsetAt = 10;

// The image points into the given bytes, so the caller must keep the array alive and unchanged for
// as long as it uses the image.
QImage FromBytes(const QByteArray& bytes) {
    return BitmapInPlace(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

// The value is signed because a height below zero is how the header says that rows run top to
// bottom. The target need not be aligned: offsets such as 22 and 10 are not multiples of four.
void Put32(QByteArray& bytes, int at, std::int32_t value) { qToLittleEndian<std::int32_t>(value, bytes.data() + at); }
void Put16(QByteArray& bytes, int at, std::uint16_t value) { qToLittleEndian<std::uint16_t>(value, bytes.data() + at); }

// A 3 x 2 bitmap with a two-colour table, rows top to bottom, each padded
// to four bytes; its last pixel names the third entry, which the file
// leaves out.
QByteArray SmallBitmap() {
    const int paletteAt = 14 + 40;
    // The table starts at 14 + 40 = 54 and holds two entries of four bytes, so the pixels start at
    // 62 and the whole file is 70 bytes.
    const int pixelsAt = paletteAt + 2 * 4;
    QByteArray bytes(pixelsAt + 2 * 4, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<std::int32_t>(bytes.size()));
    Put32(bytes, kPixelsOffsetAt, pixelsAt);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, 3);
    Put32(bytes, kHeightAt, -2);
    Put16(bytes, 26, 1);
    Put16(bytes, kBitsAt, 8);
    Put32(bytes, kColoursUsedAt, 2);
    const char palette[] = {'\x30', '\x20', '\x10', 0, '\x03', '\x02', '\x01', 0};  // blue, green, red, unused
    bytes.replace(paletteAt, 8, palette, 8);
    // Three indices and one padding byte to a row. The padding is 0x7f, not zero, so that it
    // differs from the real indices 0, 1 and 2.
    const char rows[] = {0, 1, 0, '\x7f', 1, 1, 2, '\x7f'};
    bytes.replace(pixelsAt, 8, rows, 8);
    return bytes;
}

TEST(BitmapInPlace, TheWindowsPictureIsDrawnFromTheExecutableItself) {
    const QResource resource(QString::fromLatin1(kBackgroundResource));
    ASSERT_TRUE(resource.isValid());
    // A compressed resource would hand out its packed bytes, and there would be no pixels to point
    // at.
    ASSERT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    const QImage picture = BitmapInPlace(resource.data(), resource.size());
    ASSERT_EQ(picture.size(), QSize(363, 482));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    const uchar* first = resource.data();
    const uchar* end = first + resource.size();
    // Both ends of the pixel block must lie inside the resource, which a copy on the heap would
    // not. constBits is used because bits could detach the image and make that very copy.
    EXPECT_GE(picture.constBits(), first);
    EXPECT_LE(picture.constBits() + picture.sizeInBytes(), end);

    // The committed GIF through Qt's own GIF reader, as a witness.
    const QDir here = QFileInfo(QStringLiteral(__FILE__)).dir();
    const QImage gif(here.filePath(QStringLiteral("../../assets/background.gif")), "GIF");
    ASSERT_EQ(gif.size(), picture.size());
    // Both sides become plain RGB first, since the two colour tables may number the same colours
    // differently.
    const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
    const QImage expected = gif.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

TEST(BitmapInPlace, RowsComeTopToBottomAndColoursBeyondTheTableAreBlack) {
    const QByteArray bytes = SmallBitmap();
    const QImage image = FromBytes(bytes);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(bytes.constData()) + 14 + 40 + 8);
    const QImage shown = image.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(0x01, 0x02, 0x03));
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(shown.pixel(0, 1), qRgb(0x01, 0x02, 0x03));
    // The last pixel holds index 2, while the table has only entries 0 and 1.
    EXPECT_EQ(shown.pixel(2, 1), qRgb(0, 0, 0));
}

struct OtherBitmap {
    std::string what;
    std::function<void(QByteArray&)> change;
};

TEST(BitmapInPlace, AnyOtherFormOrAFileCutShortGivesNoImage) {
    ASSERT_FALSE(FromBytes(SmallBitmap()).isNull());
    // Each case spoils one thing only. Three colours, for example, would end the table at 54 + 12
    // = 66, past the pixels at 62, and INT32_MIN is the height whose sign cannot be turned within
    // 32 bits.
    const OtherBitmap cases[] = {
        {"empty data", [](QByteArray& b) { b.clear(); }},
        {"cut inside the headers", [](QByteArray& b) { b.truncate(40); }},
        {"cut inside the last row", [](QByteArray& b) { b.chop(1); }},
        {"signature damaged", [](QByteArray& b) { b[1] = 'X'; }},
        {"rows bottom to top", [](QByteArray& b) { Put32(b, kHeightAt, 2); }},
        {"no rows", [](QByteArray& b) { Put32(b, kHeightAt, 0); }},
        {"the lowest height there is", [](QByteArray& b) { Put32(b, kHeightAt, INT32_MIN); }},
        {"no columns", [](QByteArray& b) { Put32(b, 18, 0); }},
        {"a negative width", [](QByteArray& b) { Put32(b, 18, -3); }},
        {"24 bits a pixel", [](QByteArray& b) { Put16(b, kBitsAt, 24); }},
        {"run-length compressed", [](QByteArray& b) { Put32(b, kCompressionAt, 1); }},
        {"more colours than a byte names", [](QByteArray& b) { Put32(b, kColoursUsedAt, 257); }},
        {"a table running into the pixels", [](QByteArray& b) { Put32(b, kColoursUsedAt, 3); }},
        {"pixels past the end", [](QByteArray& b) { Put32(b, kPixelsOffsetAt, 1 << 30); }},
        {"a header longer than the file", [](QByteArray& b) { Put32(b, 14, 1 << 30); }},
    };
    for (const OtherBitmap& c : cases) {
        QByteArray bytes = SmallBitmap();
        c.change(bytes);
        EXPECT_TRUE(FromBytes(bytes).isNull()) << c.what;
    }
}

}  // namespace
}  // namespace zuk
