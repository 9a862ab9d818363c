#include "backends/windows/LiveWindowWait.h"

namespace zuk {

namespace {

// Messages that carry the user's mouse, keyboard and raw input. WM_MOUSEFIRST
// to WM_MOUSELAST also covers the wheel and the extra buttons.
bool IsUserInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_INPUT ||
           (message >= WM_NCMOUSEHOVER && message <= WM_MOUSELEAVE);
}

// The window's own procedure while the wait lasts; one wait at a time.
WNDPROC ownProcedure = nullptr;

// In front of the window's procedure for the length of the wait: the busy
// pointer over the window (its children ask their parent first), and no
// closing, which would pull the window away from the action that runs.
LRESULT CALLBACK BusyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        case WM_CLOSE:
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
            break;
        default:
            break;
    }
    return CallWindowProcW(ownProcedure, window, message, wParam, lParam);
}

class BusyWindow {
public:
    explicit BusyWindow(HWND window) : window_(window) {
        if (window_ == nullptr || !IsWindow(window_)) return;
        ownProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BusyProcedure)));
        if (ownProcedure == nullptr) {
            window_ = nullptr;
            return;
        }
        // The pointer changes at once where it rests, not only once it moves.
        if (PointerOverWindow()) SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    }
    ~BusyWindow() {
        if (window_ == nullptr) return;
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ownProcedure));
        ownProcedure = nullptr;
        if (PointerOverWindow()) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    bool PointerOverWindow() const {
        POINT where{};
        if (!GetCursorPos(&where)) return false;
        const HWND under = WindowFromPoint(where);
        return under != nullptr && (under == window_ || IsChild(window_, under));
    }

    HWND window_;
};

}  // namespace

bool WaitKeepingWindowAlive(HANDLE process, HWND window) {
    const BusyWindow busy(window);
    bool quit = false;
    WPARAM quitCode = 0;
    bool ended = false;
    for (;;) {
        // Wakes for the process's end and for every kind of message, sent
        // ones included: a thread that waits here counts as answering.
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        if (woken != WAIT_OBJECT_0 + 1) break;  // the wait failed
        MSG message{};
        // Input is taken from the queue too, and dropped, so none is left to
        // start an action once the wait is over.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = message.wParam;
                continue;
            }
            if (IsUserInput(message.message)) continue;
            DispatchMessageW(&message);
        }
    }
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return ended;
}

}  // namespace zuk
