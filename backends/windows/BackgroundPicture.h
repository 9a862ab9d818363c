// The background picture, kept in the executable's resources as a bitmap
// (decoded from the GIF when the program is built), so that GDI alone brings
// it to the screen: no COM and no imaging codec before the first paint.
#pragma once

#include <windows.h>

#include "libs/windows/WinHandles.h"

namespace zuk {

// The picture resource (RT_BITMAP) as a DIB section at its natural size,
// owned by the caller; empty when the resource is missing or unreadable.
GdiObject LoadPictureResource(HINSTANCE module, int resourceId);

}  // namespace zuk
