/*
 * Decodes PNG bytes to an image and wraps it, by way of a pixmap, in an icon; undecodable bytes
 * give a null icon. QPixmap needs the application object, so create that first.
 */
#include "platform/linux/qt/ApplicationIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include "platform/linux/qt/BuiltInImageReader.h"
#include "platform/linux/qt/Form1Controls.h"

namespace zuk {

QIcon IconFromPng(const QByteArray& png) {
    QImage image = ReadBuiltInFormat(png, "PNG");
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(std::move(image)));
}

QIcon ApplicationIcon() {
    // Uncompressed resource data comes straight from the executable's image.
    return IconFromPng(QResource(QString::fromLatin1(kIconResource)).uncompressedData());
}

}  // namespace zuk
