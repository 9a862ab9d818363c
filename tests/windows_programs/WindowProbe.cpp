// Test helper: looks at the launcher's windows from outside, as another
// process sees them, and prints what it finds as JSON on standard output.
//   WindowProbe list CAPTION          every top-level window with that caption
//   WindowProbe send CAPTION MSG W L  SendMessage to the one with children,
//                                     prints the result
//   WindowProbe hung CAPTION          whether the system takes the one with
//                                     children for a program that has stopped
//                                     answering (IsHungAppWindow): true/false
// Numbers may be given in decimal or 0x hex.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "ProbeJson.h"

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
           ",\"defId\":" + Number(static_cast<long long>(defId)) + ",\"children\":" + children + "}";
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
