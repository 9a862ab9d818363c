// The window icon keeps the icon file's transparency: the car on clear ground.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/linux/qt/ApplicationIcon.h"

namespace zuk {
namespace {

TEST(ApplicationIcon, GroundIsTransparentAndTheCarIsOpaque) {
    const QImage icon = ApplicationIcon().pixmap(72, 72).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(72, 72));
    int clear = 0;
    int opaque = 0;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x) (qAlpha(icon.pixel(x, y)) == 0 ? clear : opaque)++;
    for (const QPoint corner : {QPoint(0, 0), QPoint(71, 0), QPoint(0, 71), QPoint(71, 71)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(icon.pixel(36, 36)), 255);
    EXPECT_GT(clear, 72 * 72 / 10);
    EXPECT_GT(opaque, 72 * 72 / 10);
}

}  // namespace
}  // namespace zuk
