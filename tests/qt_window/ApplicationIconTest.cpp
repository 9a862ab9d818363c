// The window icon keeps the icon file's transparency: the car on clear ground,
// in the colours the file holds; a damaged icon file gives no icon at all.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/linux/qt/ApplicationIcon.h"
#include "platform/linux/qt/Form1Controls.h"

namespace zuk {
namespace {

constexpr int kSide = 72;
constexpr int kImageAt = 22;  // after the directory and its one entry

QByteArray EmbeddedIcon() {
    QFile file(QString::fromLatin1(kIconResource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

TEST(ApplicationIcon, GroundIsTransparentAndTheCarIsOpaque) {
    const QImage icon = ApplicationIcon().pixmap(kSide, kSide).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(kSide, kSide));
    int clear = 0;
    int opaque = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) (qAlpha(icon.pixel(x, y)) == 0 ? clear : opaque)++;
    for (const QPoint corner : {QPoint(0, 0), QPoint(kSide - 1, 0), QPoint(0, kSide - 1), QPoint(kSide - 1, kSide - 1)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(icon.pixel(kSide / 2, kSide / 2)), 255);
    EXPECT_GT(clear, kSide * kSide / 10);
    EXPECT_GT(opaque, kSide * kSide / 10);
}

// Qt's ICO reader, used only as a witness here, gives the colour bitmap
// without the mask. The icon is drawn so that black stands for the ground
// alone (the car has no pure black), so its colours tell the mask as well.
TEST(ApplicationIcon, DecodedPixelsMatchQtsIcoReaderAndItsBlackGround) {
    const QByteArray ico = EmbeddedIcon();
    ASSERT_FALSE(ico.isEmpty());
    const QImage mine = DecodeIcon(ico).convertToFormat(QImage::Format_ARGB32);
    const QImage witness = QImage::fromData(ico, "ICO").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(mine.size(), QSize(kSide, kSide));
    ASSERT_EQ(witness.size(), QSize(kSide, kSide));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const QRgb colour = witness.pixel(x, y);
            const bool ground = qRed(colour) == 0 && qGreen(colour) == 0 && qBlue(colour) == 0;
            ASSERT_EQ(qAlpha(mine.pixel(x, y)), ground ? 0 : 255) << x << "," << y;
            if (!ground) {
                ASSERT_EQ(mine.pixel(x, y), qRgb(qRed(colour), qGreen(colour), qBlue(colour))) << x << "," << y;
            }
        }
    }
}

void PutLittleEndian(QByteArray& bytes, qsizetype at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

struct DamagedIcon {
    std::string what;
    std::function<void(QByteArray&)> damage;
};

TEST(ApplicationIcon, DamagedIconFilesGiveNoImage) {
    const QByteArray ico = EmbeddedIcon();
    ASSERT_FALSE(ico.isEmpty());
    ASSERT_FALSE(DecodeIcon(ico).isNull());
    const qsizetype colourRows = kImageAt + 40;
    const DamagedIcon cases[] = {
        {"empty file", [](QByteArray& b) { b.clear(); }},
        {"cut inside the directory", [](QByteArray& b) { b.truncate(10); }},
        {"cut inside the bitmap header", [](QByteArray& b) { b.truncate(kImageAt + 20); }},
        {"cut inside the colour rows", [&](QByteArray& b) { b.truncate(colourRows + 1000); }},
        {"last mask byte missing", [](QByteArray& b) { b.chop(1); }},
        {"a cursor file", [](QByteArray& b) { PutLittleEndian(b, 2, 2, 2); }},
        {"no image", [](QByteArray& b) { PutLittleEndian(b, 4, 0, 2); }},
        {"image offset past the end", [](QByteArray& b) { PutLittleEndian(b, 18, 0x7fffffff, 4); }},
        {"image offset inside the directory", [](QByteArray& b) { PutLittleEndian(b, 18, 6, 4); }},
        {"header size past the end", [](QByteArray& b) { PutLittleEndian(b, kImageAt, 0x7fffffff, 4); }},
        {"zero width", [](QByteArray& b) { PutLittleEndian(b, kImageAt + 4, 0, 4); }},
        {"negative width", [](QByteArray& b) { PutLittleEndian(b, kImageAt + 4, 0xffffffb8, 4); }},
        {"odd height", [](QByteArray& b) { PutLittleEndian(b, kImageAt + 8, 2 * kSide + 1, 4); }},
        {"height larger than the data", [](QByteArray& b) { PutLittleEndian(b, kImageAt + 8, 4 * kSide, 4); }},
        {"32-bit colour", [](QByteArray& b) { PutLittleEndian(b, kImageAt + 14, 32, 2); }},
        {"compressed bitmap", [](QByteArray& b) { PutLittleEndian(b, kImageAt + 16, 1, 4); }},
    };
    for (const DamagedIcon& c : cases) {
        QByteArray damaged = ico;
        c.damage(damaged);
        EXPECT_TRUE(DecodeIcon(damaged).isNull()) << c.what;
    }
}

}  // namespace
}  // namespace zuk
