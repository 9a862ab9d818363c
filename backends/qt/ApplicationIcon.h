#pragma once

#include <QByteArray>
#include <QIcon>

namespace zuk {

// The embedded application icon: the icon file's one image with its
// transparency mask, made a 32-bit bitmap with alpha when the program is built.
QIcon ApplicationIcon();

// An icon from the bytes of a BMP image; a null icon for anything that is not
// a whole BMP image.
QIcon IconFromBitmap(const QByteArray& bmp);

}  // namespace zuk
