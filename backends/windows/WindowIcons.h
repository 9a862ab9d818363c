// The window's icons (title bar, task switcher) drawn for one DPI from the
// application icon. Icons of other than the system's sizes cannot be shared
// loads, so these are owned and released once they are no longer in use.
#pragma once

#include <windows.h>

#include "libs/windows/WinHandles.h"

namespace zuk {

class WindowIcons {
public:
    // Loads the icon group at the big and small icon sizes of `dpi`, to be
    // given to a window class; they stay loaded as long as this object.
    void Load(HINSTANCE module, int iconGroupId, UINT dpi);
    HICON Big() const { return big_.Get(); }
    HICON Small() const { return small_.Get(); }

    // Loads the icon group at the big and small icon sizes of `dpi` and hands
    // both to the window; the pair set before is released after that.
    void Apply(HWND window, HINSTANCE module, int iconGroupId, UINT dpi);

private:
    OwnedIcon big_;
    OwnedIcon small_;
};

}  // namespace zuk
