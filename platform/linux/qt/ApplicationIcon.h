#pragma once

#include <QByteArrayView>
#include <QIcon>
#include <QImage>

namespace zuk {

// The embedded application icon with its transparency mask applied.
QIcon ApplicationIcon();

// The first image of an icon file holding a 24-bit bitmap with its AND mask,
// as ARGB32 (premultiplied): opaque where the mask is clear, fully transparent
// where it is set. A null image for anything else or a file cut short.
QImage DecodeIcon(QByteArrayView ico);

}  // namespace zuk
