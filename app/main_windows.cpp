// Setup on Windows: builds Form1 over the Win32 platform and runs the message
// loop until the window is closed or an action has failed.
#include <ole2.h>
#include <windows.h>

#include "app/Form1.h"
#include "platform/windows/Form1Window.h"
#include "platform/windows/WinPlatform.h"
#include "platform/windows/WinProcessOps.h"
#include "platform/windows/WinShellOps.h"

namespace {

// Balances the COM initialisation that the picture loader and the shell's
// folder dialog need on the window's thread.
class OleScope {
public:
    OleScope() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;
    ~OleScope() {
        if (ok_) OleUninitialize();
    }

private:
    bool ok_;
};

int RunMessageLoop(zuk::Form1Window& window) {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return 1;
        if (window.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const OleScope ole;
    zuk::WinPlatform platform;
    zuk::WinShellOps shell;
    zuk::WinProcessOps processes;
    zuk::Form1Window window(instance);
    zuk::Form1 form(window, platform, shell, processes);
    if (!window.Create(form)) return 1;
    platform.SetOwnerWindow(window.handle());
    processes.SetWindow(window.handle());
    const int code = RunMessageLoop(window);
    return window.failed() ? 1 : code;
}
