#include "backends/windows/WindowIcons.h"

#include <utility>

#include "backends/windows/WindowDpi.h"

namespace zuk {

namespace {

OwnedIcon LoadIconAt(HINSTANCE module, int iconGroupId, int size) {
    return OwnedIcon(static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(iconGroupId), IMAGE_ICON, size, size, 0)));
}

}  // namespace

void WindowIcons::Load(HINSTANCE module, int iconGroupId, UINT dpi) {
    big_ = LoadIconAt(module, iconGroupId, MetricForDpi(SM_CXICON, dpi));
    small_ = LoadIconAt(module, iconGroupId, MetricForDpi(SM_CXSMICON, dpi));
}

void WindowIcons::Apply(HWND window, HINSTANCE module, int iconGroupId, UINT dpi) {
    OwnedIcon big = LoadIconAt(module, iconGroupId, MetricForDpi(SM_CXICON, dpi));
    OwnedIcon small = LoadIconAt(module, iconGroupId, MetricForDpi(SM_CXSMICON, dpi));
    // A size that failed to load keeps the icon the window has.
    if (big) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
        big_ = std::move(big);
    }
    if (small) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.Get()));
        small_ = std::move(small);
    }
}

}  // namespace zuk
