// The background picture, a GIF kept in the executable's resources, decoded
// by the system's own picture loader.
#pragma once

#include <windows.h>

#include "platform/windows/WinHandles.h"

namespace zuk {

// A bitmap of the picture resource (RCDATA) at its natural size, owned by the
// caller; empty when the resource is missing or cannot be decoded.
GdiObject LoadPictureResource(HINSTANCE module, int resourceId);

}  // namespace zuk
