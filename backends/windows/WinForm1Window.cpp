#include "backends/windows/WinForm1Window.h"

#include "core/menu/BuiltInMenu.h"

#include <exception>
#include <string>
#include <utility>

#include "core/window/Form1.h"
#include "core/window/Form1Layout.h"
#include "backends/windows/ResourceIds.h"
#include "core/interfaces/BenchSwitch.h"
#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"
#include "backends/windows/BackgroundPicture.h"
#include "backends/windows/KeyRouting.h"
#include "backends/windows/PictureControl.h"
#include "libs/windows/WideText.h"
#include "backends/windows/WindowDpi.h"

namespace zuk {

namespace {

constexpr const wchar_t* kClassName = L"ZukoraForm1";

// Fixed thin frame with the window menu and the close button only.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON;

// Window menu entries that would resize the window; only Move and Close stay.
constexpr UINT kSizingCommands[] = {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE};

// Child window IDs: the control's place in the menu's tab order, offset so
// that none is 0 or one of the dialog manager's IDOK/IDCANCEL.
constexpr int kFirstControlId = 100;

int IndexOf(ControlId id) { return static_cast<int>(id); }

// Every edge converted on its own, so that gaps and sizes stay within a pixel
// of their length in twips.
RECT PixelBounds(const ControlLayout& layout, UINT dpi) {
    const int d = static_cast<int>(dpi);
    return {TwipsToPixels(layout.left, d), TwipsToPixels(layout.top, d), TwipsToPixels(layout.left + layout.width, d),
            TwipsToPixels(layout.top + layout.height, d)};
}

SIZE ClientSize(const Menu& menu, UINT dpi) {
    const int d = static_cast<int>(dpi);
    return {TwipsToPixels(menu.clientWidth, d), TwipsToPixels(menu.clientHeight, d)};
}

// The caption as the button shows it: an '&' stands for itself, and the
// access key, where the menu gives one, is marked at its first place.
std::wstring ButtonText(const ControlLayout& layout) {
    std::wstring text;
    for (wchar_t c : Utf8ToWide(layout.caption)) {
        if (c == L'&') text += L'&';
        text += c;
    }
    if (!layout.accessKey.empty()) {
        const std::wstring key = Utf8ToWide(layout.accessKey);
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(text[at]))) ==
                CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(key[0])))) {
                text.insert(at, 1, L'&');
                break;
            }
        }
    }
    return text;
}

// The controls' font: the face of the system's font for dialog controls
// (DEFAULT_GUI_FONT) at its 8 points, made for the window's DPI. The stock
// object itself is made once for the system DPI, or on some systems for 96
// dpi whatever the screen; at 96 dpi this font is the same as the stock one.
constexpr int kControlFontPoints = 8;

GdiObject ControlFont(UINT dpi) {
    LOGFONTW font{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) return {};
    font.lfHeight = -MulDiv(kControlFontPoints, static_cast<int>(dpi), 72);
    font.lfWidth = 0;
    return GdiObject(CreateFontIndirectW(&font));
}

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The window's outer bounds for its client size at `dpi`, centred in the work area.
RECT CentredBounds(const Menu& menu, UINT dpi) {
    const SIZE outer = WindowSizeForClient(ClientSize(menu, dpi), kWindowStyle, kWindowExStyle, dpi);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - outer.cx) / 2;
    const int y = work.top + (work.bottom - work.top - outer.cy) / 2;
    return {x, y, x + outer.cx, y + outer.cy};
}

}  // namespace

WinForm1Window::WinForm1Window(HINSTANCE module, const Menu& menu)
    : module_(module), menu_(menu), controls_(menu.controls.size()) {}

WinForm1Window::~WinForm1Window() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool WinForm1Window::Create(Form1& form) {
    form_ = &form;
    // The title bar's and the task switcher's icons come with the class,
    // each size drawn from the 72 x 72 image for the system DPI, the DPI the
    // window is made for. Under Wine the window reaches its first paint about
    // 4 ms sooner with a class pair than with the same pair set on the window.
    dpi_ = SystemDpi();
    if (!BenchSwitch("ZUK_BENCH_NO_DPI_SETUP")) classIcons_.Load(module_, ZUK_ICON_GROUP, dpi_);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WinForm1Window::WindowProc;
    windowClass.hInstance = module_;
    windowClass.hIcon = classIcons_.Big();
    windowClass.hIconSm = classIcons_.Small();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) return false;
    RegisterPictureClass(module_);

    // Made hidden, sized and centred for the system DPI; sized and centred
    // again, with icons of its own for that DPI, only when the monitor it has
    // landed on has another DPI, which happens only on a per-monitor system
    // with monitors of several DPIs.
    const std::wstring caption = Utf8ToWide(menu_.title);
    const RECT bounds = CentredBounds(menu_, dpi_);
    if (!CreateWindowExW(kWindowExStyle, kClassName, caption.c_str(), kWindowStyle, bounds.left, bounds.top,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr, nullptr, module_, this))
        return false;
    if (const UINT dpi = DpiOfWindow(window_); dpi != dpi_) {
        dpi_ = dpi;
        PlaceCentred();
        if (!BenchSwitch("ZUK_BENCH_NO_DPI_SETUP")) icons_.Apply(window_, module_, ZUK_ICON_GROUP, dpi_);
    }

    if (!BenchSwitch("ZUK_BENCH_NO_PICTURE")) picture_ = LoadPictureResource(module_, ZUK_BACKGROUND_PICTURE);
    CreateControls();
    ApplyStackingOrder();
    RemoveSizingCommands();

    // The first control is the focus before the window is shown: showing
    // activates the window, whose WM_SETFOCUS passes the focus on, so that
    // the first paint already draws the focus mark instead of painting that
    // button a second time for it. Where showing did not activate the window,
    // the focus is set after the paint.
    lastFocus_ = FocusOrder(menu_).front();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    if (GetFocus() != Control(*lastFocus_)) SetFocus(Control(*lastFocus_));
    return true;
}

void WinForm1Window::PlaceCentred() {
    const RECT bounds = CentredBounds(menu_, dpi_);
    SetWindowPos(window_, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinForm1Window::UseFontFor(UINT dpi) {
    // The font of DEFAULT_GUI_FONT, the system's font for dialog controls,
    // rather than the larger message font of newer systems: the buttons were
    // laid out for it. The old font goes only once no control uses it.
    GdiObject font = BenchSwitch("ZUK_BENCH_NO_DPI_SETUP") ? GdiObject() : ControlFont(dpi);
    const auto handle = reinterpret_cast<WPARAM>(font ? font.Get() : GetStockObject(DEFAULT_GUI_FONT));
    for (HWND control : controls_) {
        if (control) SendMessageW(control, WM_SETFONT, handle, TRUE);
    }
    font_ = std::move(font);
}

void WinForm1Window::ApplyDpi(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (ControlId id : menu_.stacking) {
        const RECT bounds = PixelBounds(menu_.Layout(id), dpi_);
        SetWindowPos(Control(id), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    UseFontFor(dpi_);
    icons_.Apply(window_, module_, ZUK_ICON_GROUP, dpi_);
    InvalidateRect(window_, nullptr, TRUE);
}

void WinForm1Window::CreateControls() {
    for (ControlId id : menu_.stacking) {
        const ControlLayout& layout = menu_.Layout(id);
        const RECT bounds = PixelBounds(layout, dpi_);
        const int childId = kFirstControlId + IndexOf(id);
        HWND control = nullptr;
        if (layout.kind == ControlKind::Picture) {
            control = CreatePictureControl(module_, window_, childId, bounds, static_cast<HBITMAP>(picture_.Get()));
        } else {
            const std::wstring text = ButtonText(layout);
            control = CreateWindowExW(0, L"BUTTON", text.c_str(), kButtonStyle, bounds.left, bounds.top,
                                      bounds.right - bounds.left, bounds.bottom - bounds.top, window_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)), module_, nullptr);
        }
        controls_[IndexOf(id)] = control;
    }
    UseFontFor(dpi_);
}

void WinForm1Window::ApplyStackingOrder() {
    // Front to back: each control goes right behind the one before it.
    HWND above = HWND_TOP;
    for (ControlId id : menu_.stacking) {
        HWND control = Control(id);
        SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = control;
    }
}

void WinForm1Window::RemoveSizingCommands() {
    HMENU menu = GetSystemMenu(window_, FALSE);
    for (UINT command : kSizingCommands) DeleteMenu(menu, command, MF_BYCOMMAND);
}

HWND WinForm1Window::Control(ControlId id) const { return controls_[IndexOf(id)]; }

std::optional<ControlId> WinForm1Window::ControlOf(HWND window) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (window && controls_[i] == window) return static_cast<ControlId>(i);
    }
    return std::nullopt;
}

bool WinForm1Window::PreTranslate(const MSG& message) {
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    // Alt and a button's access key click that button, as in a dialog.
    if (message.message == WM_SYSCHAR && ClickAccessKey(static_cast<wchar_t>(message.wParam))) return true;
    switch (RouteKey(message, KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL))) {
        case KeyCommand::Pass: return false;
        case KeyCommand::FocusNext: MoveFocus(true); return true;
        case KeyCommand::FocusPrevious: MoveFocus(false); return true;
        case KeyCommand::ClickFocused: ClickFocusedButton(); return true;
        case KeyCommand::Swallow: return true;
    }
    return false;
}

void WinForm1Window::MoveFocus(bool forward) {
    const auto order = FocusOrder(menu_);
    // With the focus on no control, Tab starts at the first, Shift+Tab at the last.
    ControlId at = ControlOf(GetFocus()).value_or(forward ? order.back() : order.front());
    for (std::size_t step = 0; step < order.size(); ++step) {
        at = NextInFocusOrder(menu_, at, forward);
        HWND control = Control(at);
        if (IsWindowEnabled(control) && IsWindowVisible(control)) {
            SetFocus(control);
            lastFocus_ = at;
            return;
        }
    }
}

void WinForm1Window::ClickFocusedButton() {
    const auto focused = ControlOf(GetFocus());
    if (focused && menu_.Layout(*focused).kind == ControlKind::PushButton) SendMessageW(Control(*focused), BM_CLICK, 0, 0);
}

bool WinForm1Window::ClickAccessKey(wchar_t key) {
    const auto upper = [](wchar_t c) { return CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c))); };
    for (const ControlLayout& layout : menu_.controls) {
        if (layout.kind != ControlKind::PushButton || layout.accessKey.empty()) continue;
        const std::wstring own = Utf8ToWide(layout.accessKey);
        HWND control = Control(layout.id);
        if (upper(own[0]) != upper(key) || !IsWindowEnabled(control)) continue;
        SetFocus(control);
        SendMessageW(control, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void WinForm1Window::OnClick(HWND button) {
    const auto clicked = ControlOf(button);
    if (!clicked || failed_) return;
    lastFocus_ = clicked;
    try {
        form_->Click(*clicked);
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    } catch (...) {
        ReportFailure(kUnknownError);
    }
}

void WinForm1Window::ReportFailure(const char* what) {
    failed_ = true;
    const std::wstring text = Utf8ToWide(FatalErrorReportText(what, "\r\n"));
    MessageBoxW(window_, text.c_str(), Utf8ToWide(ApplicationTitle()).c_str(), MB_OK | MB_ICONERROR);
    PostQuitMessage(1);
}

void WinForm1Window::SetButtonEnabled(ControlId button, bool enabled) {
    HWND control = Control(button);
    if (!control || !IsWindow(control)) {
        throw PlatformError(std::string(kCannotChangeButton) + " " +
                            menu_.Layout(button).name + ": " + SystemMessage(ERROR_INVALID_WINDOW_HANDLE));
    }
    if (!enabled && GetFocus() == control) lastFocus_ = button;
    EnableWindow(control, enabled ? TRUE : FALSE);  // returns the previous state, not an error
    // Disabling took the focus away from the button; give it back once the
    // action is over, unless the user has gone elsewhere meanwhile.
    if (enabled && lastFocus_ == button && GetActiveWindow() == window_) {
        HWND focus = GetFocus();
        if (!focus || focus == window_) SetFocus(control);
    }
}

std::uint32_t WinForm1Window::WindowHandle() const {
    // Window handles carry 32 significant bits on 64-bit Windows as well.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window_));
}

LRESULT CALLBACK WinForm1Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<WinForm1Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WinForm1Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return self ? self->Handle(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WinForm1Window::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) OnClick(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (const auto focused = ControlOf(GetFocus())) lastFocus_ = focused;
            }
            break;
        case WM_SETFOCUS:
            // The window itself never keeps the focus: pass it to its control.
            if (lastFocus_ && IsWindowEnabled(Control(*lastFocus_))) SetFocus(Control(*lastFocus_));
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_SIZE:
                case SC_MAXIMIZE: return 0;
            }
            break;
        case WM_GETDPISCALEDSIZE: {
            // The exact outer size for the client area at the new DPI, in
            // place of the system's guess from scaling the old outer size.
            const auto dpi = static_cast<UINT>(wParam);
            *reinterpret_cast<SIZE*>(lParam) = WindowSizeForClient(ClientSize(menu_, dpi), kWindowStyle, kWindowExStyle, dpi);
            return TRUE;
        }
        case WM_DPICHANGED:
            // Moved onto a monitor of another DPI: laid out again from the
            // twips, in the place and size the system suggests.
            ApplyDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_HELP: return TRUE;  // no help file
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(failed_ ? 1 : 0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace zuk
