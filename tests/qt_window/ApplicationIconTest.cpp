// The window icon keeps the icon file's transparency: the car on clear ground,
// in the colours the file holds; data that is not a whole bitmap gives no icon.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <string>

#include "backends/qt/ApplicationIcon.h"
#include "backends/qt/Form1Controls.h"

namespace zuk {
namespace {

constexpr int kSide = 72;
constexpr int kImageAt = 22;     // after the directory and its one entry
constexpr int kHeaderSize = 40;  // the image's bitmap header
constexpr int kColourRow = 3 * kSide;
constexpr int kMaskRow = 12;     // 72 bits, padded to whole 32-bit words

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The committed icon file, the source the build converts.
QByteArray CommittedIcon() {
    const QDir here = QFileInfo(QStringLiteral(__FILE__)).dir();
    return ReadFile(here.filePath(QStringLiteral("../../assets/Setup.ico")));
}

QImage ShownIcon() {
    return ApplicationIcon().pixmap(kSide, kSide).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ApplicationIcon, GroundIsTransparentAndTheCarIsOpaque) {
    const QImage icon = ShownIcon();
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

// The committed icon file is the oracle: its AND mask, read bit by bit where
// the file keeps it (bottom-up rows, high bit first, a set bit transparent),
// decides each pixel's alpha, and Qt's ICO reader, used only as a witness
// here, gives the colours. The icon is drawn so that black stands for the
// ground alone, so the witness's colours must tell the same mask.
TEST(ApplicationIcon, ShownPixelsAreTheIconFilesColoursUnderItsMask) {
    const QByteArray ico = CommittedIcon();
    ASSERT_EQ(ico.size(), kImageAt + kHeaderSize + (kColourRow + kMaskRow) * kSide);
    const QImage witness = QImage::fromData(ico, "ICO").convertToFormat(QImage::Format_ARGB32);
    const QImage shown = ShownIcon();
    ASSERT_EQ(witness.size(), QSize(kSide, kSide));
    ASSERT_EQ(shown.size(), QSize(kSide, kSide));
    const qsizetype maskAt = kImageAt + kHeaderSize + qsizetype{kColourRow} * kSide;
    int transparent = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const auto maskByte = static_cast<std::uint8_t>(ico[maskAt + qsizetype{kMaskRow} * (kSide - 1 - y) + x / 8]);
            const bool masked = (maskByte >> (7 - x % 8)) & 1;
            transparent += masked;
            const QRgb colour = witness.pixel(x, y);
            const bool black = qRed(colour) == 0 && qGreen(colour) == 0 && qBlue(colour) == 0;
            ASSERT_EQ(black, masked) << x << "," << y;
            ASSERT_EQ(qAlpha(shown.pixel(x, y)), masked ? 0 : 255) << x << "," << y;
            if (!masked) {
                ASSERT_EQ(shown.pixel(x, y), qRgb(qRed(colour), qGreen(colour), qBlue(colour))) << x << "," << y;
            }
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, kSide * kSide);
}

struct DamagedImage {
    std::string what;
    std::function<void(QByteArray&)> damage;
};

TEST(ApplicationIcon, DataThatIsNotAWholeBitmapGivesNoIcon) {
    const QByteArray bmp = ReadFile(QString::fromLatin1(kIconResource));
    ASSERT_FALSE(bmp.isEmpty());
    ASSERT_FALSE(IconFromBitmap(bmp).isNull());
    const DamagedImage cases[] = {
        {"empty data", [](QByteArray& b) { b.clear(); }},
        {"cut inside the signature", [](QByteArray& b) { b.truncate(1); }},
        {"cut inside the headers", [](QByteArray& b) { b.truncate(20); }},
        {"cut inside the pixels", [](QByteArray& b) { b.chop(1); }},
        {"signature damaged", [](QByteArray& b) { b[1] = 'Q'; }},
        {"the icon file itself", [](QByteArray& b) { b = CommittedIcon(); }},
    };
    for (const DamagedImage& c : cases) {
        QByteArray damaged = bmp;
        c.damage(damaged);
        EXPECT_TRUE(IconFromBitmap(damaged).isNull()) << c.what;
    }
}

}  // namespace
}  // namespace zuk
