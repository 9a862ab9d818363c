#include "backends/windows/BackgroundPicture.h"

namespace zuk {

GdiObject LoadPictureResource(HINSTANCE module, int resourceId) {
    // A DIB section keeps the resource's own pixels and palette, which the
    // picture control blits as they are or reads back for resampling; no
    // conversion to the screen's format is made ahead of the first paint.
    return GdiObject(LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

}  // namespace zuk
