/*
 * Loads an icon group at the big and small metric sizes of a DPI, either to be kept for a window
 * class or to be sent to a live window. Apply loads into a temporary pair first, so a failed load
 * costs the window nothing.
 */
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
    WindowIcons next;
    next.Load(module, iconGroupId, dpi);
    // A size that failed to load keeps the icon the window has.
    if (next.big_) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(next.big_.Get()));
        // The assignment releases the previous icon, so it comes after the window has been given
        // the new one.
        big_ = std::move(next.big_);
    }
    if (next.small_) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(next.small_.Get()));
        small_ = std::move(next.small_);
    }
}

}  // namespace zuk
