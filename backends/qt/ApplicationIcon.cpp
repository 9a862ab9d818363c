#include "backends/qt/ApplicationIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>
#include <QtEndian>

#include "backends/qt/BuiltInImageReader.h"
#include "backends/qt/Form1Controls.h"

namespace zuk {

namespace {

constexpr qsizetype kFileHeaderSize = 14;

// The size that the file header states. Qt's reader would show a file cut
// inside its pixels with the missing rows made up.
bool WholeBitmap(const QByteArray& bmp) {
    if (bmp.size() < kFileHeaderSize) return false;
    const auto stated = qFromLittleEndian<quint32>(bmp.constData() + 2);
    return stated >= kFileHeaderSize && stated <= static_cast<quint64>(bmp.size());
}

}  // namespace

QIcon IconFromBitmap(const QByteArray& bmp) {
    if (!WholeBitmap(bmp)) return {};
    QImage image = ReadBuiltInFormat(bmp, "BMP");
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(std::move(image)));
}

QIcon ApplicationIcon() {
    // Uncompressed resource data comes straight from the executable's image.
    return IconFromBitmap(QResource(QString::fromLatin1(kIconResource)).uncompressedData());
}

}  // namespace zuk
