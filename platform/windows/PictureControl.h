// Picture1: a child window that shows a bitmap at its natural size inside a
// one-pixel border. It can hold the focus but draws no focus mark, and it
// handles no input of its own.
#pragma once

#include <windows.h>

namespace zuk {

// Registers the window class once per process.
void RegisterPictureClass(HINSTANCE module);

// Creates the control; the bitmap (may be null) stays owned by the caller
// and must outlive the control.
HWND CreatePictureControl(HINSTANCE module, HWND parent, int id, const RECT& bounds, HBITMAP picture);

}  // namespace zuk
