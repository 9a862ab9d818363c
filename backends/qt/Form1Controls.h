// The two kinds of child control of the main window, each built from its row
// of the menu.
#pragma once

#include "core/window/Form1Layout.h"

class QFrame;
class QPushButton;
class QWidget;

namespace zuk {

// Resource paths of the images embedded in the executable, made at build time
// from the picture and icon that the medium's description names into formats that need no image plugin:
// the background picture as an 8-bit bitmap with its rows top to bottom,
// stored uncompressed and drawn where it lies; the icon as a 32-bit bitmap
// whose alpha is the icon's transparency mask.
inline constexpr const char* kBackgroundResource = ":/images/background.bmp";
inline constexpr const char* kIconResource = ":/images/Setup.bmp";

// Pixel rectangle of a control at 96 dpi logical pixels.
struct PixelRect {
    int left, top, width, height;
};
PixelRect PixelGeometry(const ControlLayout& control);

// A push button that Enter and Return click as well as Space, since the window
// has no default button to take them.
QPushButton* CreatePushButton(QWidget* parent, const ControlLayout& control);

// The picture control: the background picture at its natural size inside a flat
// one-pixel border; takes the focus but shows no mark and ignores every key.
QFrame* CreatePictureControl(QWidget* parent, const ControlLayout& control);

}  // namespace zuk
