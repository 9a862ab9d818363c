#include "backends/windows/PictureControl.h"

#include <new>

#include "backends/windows/PictureScaling.h"

namespace zuk {

namespace {

constexpr const wchar_t* kClassName = L"ZukoraPicture";

// What one control keeps: the caller's bitmap, its pixels once a resampled
// copy has been needed, and the copy for the current inside size.
struct PictureState {
    HBITMAP picture = nullptr;
    PixelImage natural;
    PixelImage scaled;
};

PictureState* StateOf(HWND control) { return reinterpret_cast<PictureState*>(GetWindowLongPtrW(control, GWLP_USERDATA)); }

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

PixelImage PixelsOf(HBITMAP picture, HDC reference, const BITMAP& size) {
    PixelImage image{size.bmWidth, size.bmHeight,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(size.bmWidth) * size.bmHeight)};
    BITMAPINFO info = TopDown32(image.width, image.height);
    if (GetDIBits(reference, picture, 0, static_cast<UINT>(image.height), image.pixels.data(), &info, DIB_RGB_COLORS) !=
        image.height)
        return {};
    return image;
}

// Draws the picture resampled to the inside; false when it cannot be read.
bool PaintScaled(PictureState& state, HDC target, const BITMAP& natural, int width, int height) {
    if (state.natural.pixels.empty()) state.natural = PixelsOf(state.picture, target, natural);
    if (state.natural.pixels.empty()) return false;
    if (state.scaled.width != width || state.scaled.height != height) state.scaled = ScaleImage(state.natural, width, height);
    const BITMAPINFO info = TopDown32(width, height);
    return SetDIBitsToDevice(target, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                             static_cast<UINT>(height), state.scaled.pixels.data(), &info, DIB_RGB_COLORS) != 0;
}

void Paint(HWND control) {
    PAINTSTRUCT paint;
    HDC target = BeginPaint(control, &paint);
    PictureState* state = StateOf(control);
    BITMAP natural{};
    RECT inside{};
    GetClientRect(control, &inside);
    if (state && state->picture && GetObjectW(state->picture, sizeof natural, &natural)) {
        if (inside.right == natural.bmWidth && inside.bottom == natural.bmHeight) {
            // One picture pixel on one screen pixel: the bitmap as it is.
            HDC source = CreateCompatibleDC(target);
            const HGDIOBJ previous = SelectObject(source, state->picture);
            BitBlt(target, 0, 0, natural.bmWidth, natural.bmHeight, source, 0, 0, SRCCOPY);
            SelectObject(source, previous);
            DeleteDC(source);
        } else {
            // Out of memory for the copy leaves the background showing;
            // nothing may unwind through the system's paint call.
            try {
                PaintScaled(*state, target, natural, inside.right, inside.bottom);
            } catch (const std::bad_alloc&) {
            }
        }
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
            auto* state = new (std::nothrow) PictureState;
            if (!state) return FALSE;  // the window is not created
            state->picture = static_cast<HBITMAP>(create->lpCreateParams);
            SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
            break;
        }
        case WM_NCDESTROY:
            delete StateOf(control);
            SetWindowLongPtrW(control, GWLP_USERDATA, 0);
            break;
        case WM_SIZE:
            // The whole inside is drawn anew at its new size.
            InvalidateRect(control, nullptr, FALSE);
            break;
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
