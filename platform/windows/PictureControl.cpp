#include "platform/windows/PictureControl.h"

namespace zuk {

namespace {

constexpr const wchar_t* kClassName = L"ZukoraPicture";

void Paint(HWND control) {
    PAINTSTRUCT paint;
    HDC target = BeginPaint(control, &paint);
    const auto picture = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(control, GWLP_USERDATA));
    BITMAP info{};
    if (picture && GetObjectW(picture, sizeof info, &info)) {
        HDC source = CreateCompatibleDC(target);
        const HGDIOBJ previous = SelectObject(source, picture);
        BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    }
    EndPaint(control, &paint);
}

// WS_BORDER reserves the one-pixel frame; its line is drawn here in the
// window-text colour, as a flat border, rather than in the frame colour the
// system would pick.
void PaintBorder(HWND control) {
    HDC target = GetWindowDC(control);
    if (!target) return;
    RECT outer{};
    GetWindowRect(control, &outer);
    const RECT frame = {0, 0, outer.right - outer.left, outer.bottom - outer.top};
    FrameRect(target, &frame, GetSysColorBrush(COLOR_WINDOWTEXT));
    ReleaseDC(control, target);
}

LRESULT CALLBACK PictureProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_NCPAINT: PaintBorder(control); return 0;
        case WM_PAINT: Paint(control); return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: return 0;  // focusable, but without a focus mark
    }
    return DefWindowProcW(control, message, wParam, lParam);
}

}  // namespace

void RegisterPictureClass(HINSTANCE module) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PictureProc;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Shows only where the picture does not reach, or when it failed to load.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

HWND CreatePictureControl(HINSTANCE module, HWND parent, int id, const RECT& bounds, HBITMAP picture) {
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_BORDER;
    return CreateWindowExW(0, kClassName, L"", style, bounds.left, bounds.top, bounds.right - bounds.left,
                           bounds.bottom - bounds.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           module, picture);
}

}  // namespace zuk
