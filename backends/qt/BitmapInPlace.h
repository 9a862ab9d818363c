// An 8-bit bitmap drawn from the bytes that hold it, with no decoded copy.
#pragma once

#include <QImage>
#include <QtGlobal>

namespace zuk {

// An indexed image over the pixel rows of the BMP file in `bytes`, which must
// outlive it and stay unchanged (data built into the executable): a BMP of
// 8 bits a pixel, uncompressed, rows stored top to bottom (negative height).
// A null image for anything else, or for a file cut short.
QImage BitmapInPlace(const uchar* bytes, qsizetype size);

}  // namespace zuk
