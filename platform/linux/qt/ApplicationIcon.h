#pragma once

#include <QByteArray>
#include <QIcon>

namespace zuk {

// The embedded application icon: the icon file's one image with its
// transparency mask, made a PNG with alpha when the program is built.
QIcon ApplicationIcon();

// An icon from the bytes of a PNG image; a null icon for anything that is not
// a whole PNG image.
QIcon IconFromPng(const QByteArray& png);

}  // namespace zuk
