// Setup on Windows: builds Form1 over the Win32 platform and runs the message
// loop until the window is closed or an action has failed. Nothing starts
// COM here: the folder dialog starts it when it first opens.
#include <windows.h>

#include <string>

#include "core/menu/BuiltInMenu.h"
#include "core/window/Form1.h"
#include "core/interfaces/BenchSwitch.h"
#include "core/interfaces/LauncherTexts.h"
#include "backends/windows/OleOnThread.h"
#include "backends/windows/WinForm1Window.h"
#include "backends/windows/WinPlatform.h"
#include "backends/windows/WinProcessOps.h"
#include "backends/windows/WinShellOps.h"
#include "libs/windows/WideText.h"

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
    // A menu that the program cannot read is a fault of its build: said, and
    // the end, as for any error that ends the launcher.
    const zuk::Menu* menu = nullptr;
    try {
        menu = &zuk::BuiltInMenu();
    } catch (const zuk::MenuError& error) {
        const std::wstring text = zuk::Utf8ToWide(zuk::FatalErrorReportText(error.what(), "\r\n"));
        MessageBoxW(nullptr, text.c_str(), zuk::Utf8ToWide(zuk::ApplicationTitle()).c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    zuk::WinForm1Window window(instance, *menu);
    zuk::Form1 form(*menu, window, platform, shell, processes);
    if (!window.Create(form)) return 1;
    platform.SetOwnerWindow(window.NativeHandle());
    processes.SetWindow(window.NativeHandle());
    const int code = RunMessageLoop(window);
    return window.Failed() ? 1 : code;
}
