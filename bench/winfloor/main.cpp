// The Windows floor: the least a plain Win32 program pays to show a window of
// the launcher's size with its seven buttons. No picture, no icon, no
// manifest, no actions; built with the same toolchain and flags as Setup.exe,
// so that the difference under Wine is Setup's own cost.
#include <windows.h>

#include <string>
#include <string_view>

#include "core/menu/BuiltInMenu.h"
#include "core/window/Form1Layout.h"

namespace {

// Converts in two calls: the first has no output buffer and only returns the number of UTF-16
// units needed, the second fills the string. The byte count is passed explicitly because a
// string_view need not end in NUL, and so the count includes no terminator either. Empty input
// gives length 0 and an empty string.
std::wstring Wide(std::string_view utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

int Pixels(int twips) { return zuk::TwipsToPixels(twips); }

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        // Posts WM_QUIT, on which GetMessageW returns 0 and the loop in wWinMain ends; without it
        // the process would live on after its window is gone.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class brush may be a system colour index plus one; the added one keeps index 0 distinct
    // from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"ZukFloor";
    RegisterClassExW(&windowClass);

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const zuk::Menu& menu = zuk::BuiltInMenu();
    RECT frame{0, 0, Pixels(menu.clientWidth), Pixels(menu.clientHeight)};
    // The menu gives the client area, so the frame is grown by caption and borders. Left and top
    // turn negative, hence the subtractions below: a client width of 400 with borders of 3 gives
    // -3 and 403, a window 406 wide.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, Wide(menu.title).c_str(), style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;

    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const zuk::ControlLayout& control : menu.controls) {
        if (control.kind != zuk::ControlKind::PushButton) continue;
        HWND button = CreateWindowExW(0, L"BUTTON", Wide(control.caption).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Pixels(control.left),
                                      Pixels(control.top), Pixels(control.width), Pixels(control.height), window,
                                      nullptr, instance, nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    // The window was created without WS_VISIBLE, so it first appears with its buttons in place.
    // UpdateWindow then sends any pending WM_PAINT at once instead of leaving it to the loop.
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Moves the focus between the WS_TABSTOP buttons on Tab and the arrow keys. A message
        // handled here must not be dispatched a second time.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
