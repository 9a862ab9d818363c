#include "platform/linux/qt/ApplicationIcon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include "platform/linux/qt/Form1Controls.h"

namespace zuk {

QIcon IconFromPng(QByteArrayView png) {
    // QtGui reads PNG itself: no image plugin is loaded for it.
    QImage image;
    if (!image.loadFromData(png, "PNG")) return {};
    return QIcon(QPixmap::fromImage(std::move(image)));
}

QIcon ApplicationIcon() {
    // Uncompressed resource data comes straight from the executable's image.
    return IconFromPng(QResource(QString::fromLatin1(kIconResource)).uncompressedData());
}

}  // namespace zuk
