// Test helper: looks at the launcher's windows from outside, as another
// process sees them, and prints what it finds as JSON on standard output.
//   WindowProbe list CAPTION          every top-level window with that caption
//   WindowProbe send CAPTION MSG W L  SendMessage to the one with children,
//                                     prints the result
//   WindowProbe hung CAPTION          whether the system takes the one with
//                                     children for a program that has stopped
//                                     answering (IsHungAppWindow): true/false
//   WindowProbe text CAPTION          the text of the first edit control of
//                                     the one with that caption, as the
//                                     control gives it (WM_GETTEXT), as a
//                                     JSON string
//   WindowProbe dpichanged CAPTION DPI LEFT TOP RIGHT BOTTOM
//                                     tells the one with children that it is
//                                     now on a monitor of that DPI, with the
//                                     rectangle the system would suggest
// The probe is per-monitor DPI aware, so that it sees the windows of a
// DPI-aware program in their real pixels.
// Numbers may be given in decimal or 0x hex.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/windows_programs/ProbeJson.h"

namespace {

using namespace zuk::test;

std::string Child(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return "{\"hwnd\":" + Handle(child) + ",\"class\":" + Quoted(ClassOf(child)) +
           ",\"text\":" + Quoted(TextOf(child)) + ",\"id\":" + Number(GetDlgCtrlID(child)) +
           ",\"style\":" + Number(GetWindowLongW(child, GWL_STYLE) & 0xFFFFFFFFLL) +
           ",\"exstyle\":" + Number(GetWindowLongW(child, GWL_EXSTYLE) & 0xFFFFFFFFLL) + ",\"rect\":" + Rect(r) +
           ",\"enabled\":" + Bool(IsWindowEnabled(child)) + "}";
}

// A user32 function that older systems lack; null there.
template <typename Function>
Function User32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

long long DpiOf(HWND window) {
    const auto getDpiForWindow = User32Function<decltype(&GetDpiForWindow)>("GetDpiForWindow");
    return getDpiForWindow ? getDpiForWindow(window) : 0;
}

void BecomeDpiAware() {
    const auto setContext = User32Function<decltype(&SetProcessDpiAwarenessContext)>("SetProcessDpiAwarenessContext");
    if (!setContext || !setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) SetProcessDPIAware();
}

// WM_DPICHANGED carries a pointer to the suggested rectangle, which must
// point into the receiving process: the rectangle is written there.
bool SendDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    bool sent = false;
    if (remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) {
        DWORD_PTR result = 0;
        sent = SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote),
                                   SMTO_ABORTIFHUNG, 5000, &result) != 0;
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return sent;
}

std::string Describe(HWND window) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);

    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);

    std::string children = "[";
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (children.size() > 1) children += ",";
        children += Child(window, child);
    }
    children += "]";

    DWORD_PTR defId = 0;
    SendMessageTimeoutW(window, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 2000, &defId);

    return "{\"hwnd\":" + Handle(window) + ",\"class\":" + Quoted(ClassOf(window)) +
           ",\"caption\":" + Quoted(TextOf(window)) +
           ",\"style\":" + Number(GetWindowLongW(window, GWL_STYLE) & 0xFFFFFFFFLL) +
           ",\"exstyle\":" + Number(GetWindowLongW(window, GWL_EXSTYLE) & 0xFFFFFFFFLL) +
           ",\"owner\":" + Handle(GetWindow(window, GW_OWNER)) + ",\"enabled\":" + Bool(IsWindowEnabled(window)) +
           ",\"visible\":" + Bool(IsWindowVisible(window)) + ",\"iconic\":" + Bool(IsIconic(window)) +
           ",\"zoomed\":" + Bool(IsZoomed(window)) + ",\"rect\":" + Rect(outer) + ",\"client\":" + Rect(client) +
           ",\"origin\":[" + Number(origin.x) + "," + Number(origin.y) + "]" +
           ",\"focus\":" + Handle(thread.hwndFocus) + ",\"active\":" + Handle(thread.hwndActive) +
           ",\"defId\":" + Number(static_cast<long long>(defId)) + ",\"dpi\":" + Number(DpiOf(window)) +
           ",\"children\":" + children + "}";
}

struct Search {
    std::wstring caption;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (TextOf(window) == search->caption) search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevel(const std::wstring& caption) {
    Search search{caption, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Print(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

long long Parse(const wchar_t* text) { return std::wcstoll(text, nullptr, 0); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    BecomeDpiAware();
    const std::wstring command = argv[1];
    const auto windows = TopLevel(argv[2]);
    if (command == L"list") {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        std::string out = "{\"workArea\":";
        out += Rect(work);
        out += ",\"windows\":[";
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (i) out += ",";
            out += Describe(windows[i]);
        }
        Print(out + "]}\n");
        return 0;
    }
    if (command == L"send" && argc == 6) {
        for (HWND window : windows) {
            if (!GetWindow(window, GW_CHILD)) continue;
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, static_cast<UINT>(Parse(argv[3])), static_cast<WPARAM>(Parse(argv[4])),
                                static_cast<LPARAM>(Parse(argv[5])), SMTO_ABORTIFHUNG, 5000, &result);
            Print(Number(static_cast<long long>(result)) + "\n");
            return 0;
        }
        return 1;
    }
    if (command == L"dpichanged" && argc == 8) {
        const RECT suggested = {static_cast<LONG>(Parse(argv[4])), static_cast<LONG>(Parse(argv[5])),
                                static_cast<LONG>(Parse(argv[6])), static_cast<LONG>(Parse(argv[7]))};
        for (HWND window : windows) {
            if (GetWindow(window, GW_CHILD)) return SendDpiChanged(window, static_cast<UINT>(Parse(argv[3])), suggested) ? 0 : 1;
        }
        return 1;
    }
    if (command == L"text") {
        for (HWND window : windows) {
            HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
            if (!edit) continue;
            DWORD_PTR length = 0;
            if (!SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return 1;
            std::wstring text(length + 1, L'\0');
            DWORD_PTR copied = 0;
            if (!SendMessageTimeoutW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                     SMTO_ABORTIFHUNG, 5000, &copied))
                return 1;
            text.resize(copied);
            Print(Quoted(text) + "\n");
            return 0;
        }
        return 1;
    }
    if (command == L"hung") {
        for (HWND window : windows) {
            if (!GetWindow(window, GW_CHILD)) continue;
            Print(Bool(IsHungAppWindow(window)) + "\n");
            return 0;
        }
        return 1;
    }
    return 2;
}
