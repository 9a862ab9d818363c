#include "backends/qt/BuiltInImageReader.h"

#include <QBuffer>
#include <QImageReader>

namespace zuk {

QImage ReadBuiltInFormat(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format);
    // Left to guess, the reader loads and asks every image plugin installed
    // (and the libraries behind them) even for a format of its own, which
    // costs more at start than reading the picture. With the format fixed
    // it goes straight to QtGui's own reader.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace zuk
