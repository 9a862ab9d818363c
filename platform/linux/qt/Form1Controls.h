// The two kinds of child control of the main window, each built from its row
// of the layout table.
#pragma once

#include "app/Form1Layout.h"

class QLabel;
class QPushButton;
class QWidget;

namespace zuk {

// Resource paths of the images embedded in the executable.
inline constexpr const char* kBackgroundResource = ":/background.gif";
inline constexpr const char* kIconResource = ":/Setup.ico";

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
