// Stand-in for the simulator, zuk.exe in Simulador\bin\ZUK.zip: a small
// window that says what it is and where it was started from, so that the
// user sees the unpacking worked. Another medium's stand-in is built from
// it with ZUK_STANDIN_TITLE and ZUK_STANDIN_TEXT.
#include <windows.h>

#include <string>

namespace {

constexpr const wchar_t* kClass = L"ZukSimulatorStandIn";
#ifndef ZUK_STANDIN_TITLE
#define ZUK_STANDIN_TITLE L"Simulador ZUK"
#define ZUK_STANDIN_TEXT L"Versão de demonstração: o simulador foi descompactado e iniciado com sucesso."
#define ZUK_STANDIN_FROM L"Iniciado de: "
#endif
constexpr const wchar_t* kTitle = ZUK_STANDIN_TITLE;
constexpr int kMargin = 16;

std::wstring OwnPath() {
    // 32768 characters is room for the longest path Windows allows, and the resize cuts the string
    // to the count that came back. A failed call returns 0, which leaves the path empty.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        // The text label is this window's one child, so GetWindow finds it without a stored
        // handle. It fills the client area less a margin on each side: a client width of 440 gives
        // a label of 440 - 2 * 16 = 408.
        HWND text = GetWindow(window, GW_CHILD);
        MoveWindow(text, kMargin, kMargin, LOWORD(lParam) - 2 * kMargin, HIWORD(lParam) - 2 * kMargin, TRUE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClass;
    if (!RegisterClassW(&windowClass)) return 1;

    HWND window = CreateWindowExW(0, kClass, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 460, 220,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    const std::wstring text =
        std::wstring(kTitle) + L"\n\n" + ZUK_STANDIN_TEXT + L"\n\n" + ZUK_STANDIN_FROM + OwnPath();
    HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 0, 0, window,
                                 nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // The first ShowWindow takes the show state the starting program asked for.
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
