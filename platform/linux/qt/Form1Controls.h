// The two kinds of child control of the main window, each built from its row
// of the layout table.
#pragma once

#include "app/Form1Layout.h"

class QLabel;
class QPushButton;
class QWidget;

namespace zuk {

// Resource paths of the images embedded in the executable. The background
// picture is kept as plain pixels, a binary PPM made from the GIF at build
// time, so that showing it needs neither an image plugin nor a decoder.
inline constexpr const char* kBackgroundResource = ":/images/background.ppm";
inline constexpr const char* kIconResource = ":/images/Setup.ico";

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
QLabel* CreatePictureControl(QWidget* parent, const ControlLayout& control);

}  // namespace zuk
