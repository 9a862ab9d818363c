// Form1 on Win32: a fixed top-level window built from the menu's tables, with
// its push buttons over the picture control, laid out from the twips at
// the DPI of the monitor it is on and again whenever that changes. It carries out the window
// operations the core needs and hands every button Click to the core Form1.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/window/Form1Layout.h"
#include "core/interfaces/WindowOps.h"
#include "libs/windows/WinHandles.h"
#include "backends/windows/WindowIcons.h"

namespace zuk {

class Form1;

class WinForm1Window : public WindowOps {
public:
    WinForm1Window(HINSTANCE module, const Menu& menu);
    WinForm1Window(const WinForm1Window&) = delete;
    WinForm1Window& operator=(const WinForm1Window&) = delete;
    ~WinForm1Window() override;

    // Creates the window and its controls, centred in the work area, shows it
    // and puts the focus on the first control of the tab order. Clicks go to
    // `form` from then on. False when the window could not be created.
    bool Create(Form1& form);

    HWND NativeHandle() const { return window_; }

    // Keys that the window handles before the controls; true when the
    // message has been dealt with and must not be dispatched.
    bool PreTranslate(const MSG& message);

    // True once an error out of an action has been reported.
    bool Failed() const { return failed_; }

    void SetButtonEnabled(ControlId button, bool enabled) override;
    std::uint32_t WindowHandle() const override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void PlaceCentred();
    void CreateControls();
    void UseFontFor(UINT dpi);
    void ApplyDpi(UINT dpi, const RECT& suggested);
    void ApplyStackingOrder();
    void RemoveSizingCommands();
    HWND Control(ControlId id) const;
    std::optional<ControlId> ControlOf(HWND window) const;
    void MoveFocus(bool forward);
    void ClickFocusedButton();
    bool ClickAccessKey(wchar_t key);
    void OnClick(HWND button);
    void ReportFailure(const char* what);

    HINSTANCE module_;
    const Menu& menu_;
    HWND window_ = nullptr;
    Form1* form_ = nullptr;
    GdiObject picture_;
    // The resolution the window is laid out at, and the controls' font made
    // for it.
    UINT dpi_ = 96;
    GdiObject font_;
    // The icons, drawn for a DPI from the application icon.
    WindowIcons classIcons_;  // for the system DPI, the window class's own for the class's life
    WindowIcons icons_;       // the window's own, at another DPI
    std::vector<HWND> controls_;
    // Where the focus goes back to when the window is activated again.
    std::optional<ControlId> lastFocus_;
    bool failed_ = false;
};

}  // namespace zuk
