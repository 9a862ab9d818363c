// Setup on Windows: builds Form1 over the Win32 platform and runs the message
// loop until the window is closed or an action has failed. Nothing starts
// COM here: the folder dialog starts it when it first opens.
#include <windows.h>

#include "core/window/Form1.h"
#include "core/interfaces/BenchSwitch.h"
#include "backends/windows/OleOnThread.h"
#include "backends/windows/WinForm1Window.h"
#include "backends/windows/WinPlatform.h"
#include "backends/windows/WinProcessOps.h"
#include "backends/windows/WinShellOps.h"

namespace {

int RunMessageLoop(zuk::WinForm1Window& window) {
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
    // The benchmark's measure of what starting COM ahead of the window costs.
    zuk::OleOnThread comAtStart;
    if (zuk::BenchSwitch("ZUK_BENCH_COM_AT_START")) comAtStart.Start();
    zuk::WinPlatform platform;
    zuk::WinShellOps shell;
    zuk::WinProcessOps processes;
    zuk::WinForm1Window window(instance);
    zuk::Form1 form(window, platform, shell, processes);
    if (!window.Create(form)) return 1;
    platform.SetOwnerWindow(window.NativeHandle());
    processes.SetWindow(window.NativeHandle());
    const int code = RunMessageLoop(window);
    return window.Failed() ? 1 : code;
}
