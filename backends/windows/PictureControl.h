// Picture1: a child window that shows a bitmap inside a one-pixel border,
// filling its inside: at its natural size when the inside matches it (96
// dpi), else resampled to the inside with a bicubic filter. It can hold the
// focus but draws no focus mark, and it handles no input of its own.
#pragma once

#include <windows.h>

namespace zuk {

// Registers the window class once per process.
void RegisterPictureClass(HINSTANCE module);

// Creates the control; the bitmap (may be null) stays owned by the caller
// and must outlive the control.
HWND CreatePictureControl(HINSTANCE module, HWND parent, int id, const RECT& bounds, HBITMAP picture);

}  // namespace zuk
