// Images read by the readers that QtGui carries itself (BMP, PNG) and by
// those alone.
#pragma once

#include <QByteArray>
#include <QImage>

namespace zuk {

// The image that `bytes` hold in `format` ("PPM", "PNG"); a null image for
// anything that is not a whole image of that format.
QImage ReadBuiltInFormat(const QByteArray& bytes, const char* format);

}  // namespace zuk
