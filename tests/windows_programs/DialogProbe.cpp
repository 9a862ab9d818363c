// Test helper for the dialogs that the launcher's window owns, whatever
// their caption (the shell's folder dialog is captioned by the system):
//   DialogProbe owned OWNER        JSON of the visible top-level windows owned
//                                  by the window handle OWNER, with children
//   DialogProbe tree DIALOG        the labels of the folder dialog's tree as
//                                  far as it is expanded, a line "DEPTH\tLABEL"
//                                  each, in tree order
//   DialogProbe pick DIALOG LABEL...  walks down the tree from its root by
//                                  the labels, expanding each item, and
//                                  selects the last one, as double clicks on
//                                  the items would; prints
//                                  {"label":..,"rect":..} with the item's place
//                                  in the dialog
// Numbers may be given in decimal or 0x hex.
//
// The tree's items are read through a pointer in the dialog's own address
// space, so the record is placed into the dialog's process.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/windows_programs/ProbeJson.h"
#include "libs/windows/WideText.h"

namespace {

using namespace zuk::test;

std::string Child(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return "{\"hwnd\":" + Handle(child) + ",\"class\":" + Quoted(ClassOf(child)) +
           ",\"text\":" + Quoted(TextOf(child)) + ",\"id\":" + Number(GetDlgCtrlID(child)) +
           ",\"style\":" + Number(GetWindowLongW(child, GWL_STYLE) & 0xFFFFFFFFLL) + ",\"rect\":[" + Number(r.left) +
           "," + Number(r.top) + "," + Number(r.right) + "," + Number(r.bottom) +
           "],\"enabled\":" + Bool(IsWindowEnabled(child)) + ",\"visible\":" + Bool(IsWindowVisible(child)) + "}";
}

std::string Describe(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::string children = "[";
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (children.size() > 1) children += ",";
        children += Child(window, child);
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    return "{\"hwnd\":" + Handle(window) + ",\"class\":" + Quoted(ClassOf(window)) +
           ",\"caption\":" + Quoted(TextOf(window)) + ",\"owner\":" + Handle(GetWindow(window, GW_OWNER)) +
           ",\"focus\":" + Handle(thread.hwndFocus) + ",\"active\":" + Handle(thread.hwndActive) +
           ",\"enabled\":" + Bool(IsWindowEnabled(window)) + ",\"origin\":[" + Number(origin.x) + "," +
           Number(origin.y) + "],\"children\":" + children + "]}";
}

struct Search {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window)) search->found.push_back(window);
    return TRUE;
}

void Print(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

HWND WindowArg(const wchar_t* text) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(text, nullptr, 0)));
}

class ProcessOf {
public:
    explicit ProcessOf(HWND window) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        handle_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    }
    ProcessOf(const ProcessOf&) = delete;
    ProcessOf& operator=(const ProcessOf&) = delete;
    ~ProcessOf() {
        if (handle_) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// A block of memory inside another process, freed with its owner.
class RemoteBlock {
public:
    RemoteBlock(HANDLE process, std::size_t size)
        : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    ~RemoteBlock() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    void* get() const { return address_; }
    bool Write(const void* data, std::size_t size, std::size_t offset = 0) const {
        return WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
    }
    bool Read(void* data, std::size_t size, std::size_t offset = 0) const {
        return ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
    }

private:
    HANDLE process_;
    void* address_;
};

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result);
    return static_cast<LRESULT>(result);
}

HWND TreeOf(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == WC_TREEVIEWW) return child;
    }
    return nullptr;
}

// The label of a tree item, read through a TVITEM placed in the dialog's
// process.
std::wstring LabelOf(HANDLE process, HWND tree, LPARAM item) {
    constexpr int kChars = 1024;
    const RemoteBlock block(process, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
    if (!block.get()) return {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = reinterpret_cast<HTREEITEM>(item);
    query.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(block.get()) + sizeof(TVITEMW));
    query.cchTextMax = kChars;
    std::wstring label(kChars, L'\0');
    if (!block.Write(&query, sizeof query) || !Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.get())) ||
        !block.Read(label.data(), kChars * sizeof(wchar_t), sizeof(TVITEMW)))
        return {};
    label.resize(std::wcslen(label.c_str()));
    return label;
}

LPARAM Next(HWND tree, WPARAM relation, LPARAM item) { return Send(tree, TVM_GETNEXTITEM, relation, item); }

void Dump(HANDLE process, HWND tree, LPARAM item, int depth, std::string& out) {
    for (; item; item = Next(tree, TVGN_NEXT, item)) {
        out += std::to_string(depth) + "\t" + zuk::WideToUtf8(LabelOf(process, tree, item)) + "\n";
        Dump(process, tree, Next(tree, TVGN_CHILD, item), depth + 1, out);
    }
}

int Tree(HWND dialog) {
    const ProcessOf process(dialog);
    const HWND tree = TreeOf(dialog);
    if (!process.get() || !tree) return 3;
    std::string out;
    Dump(process.get(), tree, Next(tree, TVGN_ROOT, 0), 0, out);
    Print(out);
    return 0;
}

// Walks down the tree by labels, expanding each item on the way, and
// selects the last one.
int Pick(HWND dialog, const std::vector<std::wstring>& labels) {
    const ProcessOf process(dialog);
    const HWND tree = TreeOf(dialog);
    if (!process.get() || !tree) return 3;
    LPARAM item = Next(tree, TVGN_ROOT, 0);
    for (std::size_t level = 0; level < labels.size(); ++level) {
        if (level > 0) item = Next(tree, TVGN_CHILD, item);
        while (item && LabelOf(process.get(), tree, item) != labels[level]) item = Next(tree, TVGN_NEXT, item);
        if (!item) {
            Print("missing: " + zuk::WideToUtf8(labels[level]) + "\n");
            return 1;
        }
        Send(tree, TVM_EXPAND, TVE_EXPAND, item);
    }
    Send(tree, TVM_SELECTITEM, TVGN_CARET, item);
    Send(tree, TVM_ENSUREVISIBLE, 0, item);
    const LPARAM selected = Next(tree, TVGN_CARET, 0);

    // Where the item's label is, in the dialog's client area, for a real
    // click that gives the tree the keyboard.
    RECT r{};
    const RemoteBlock rect(process.get(), sizeof r);
    std::memcpy(&r, &item, sizeof item);
    if (!rect.get() || !rect.Write(&r, sizeof r) ||
        !Send(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(rect.get())) || !rect.Read(&r, sizeof r))
        r = RECT{};
    MapWindowPoints(tree, dialog, reinterpret_cast<POINT*>(&r), 2);
    Print("{\"label\":" + Quoted(LabelOf(process.get(), tree, selected)) + ",\"rect\":[" + Number(r.left) + "," +
          Number(r.top) + "," + Number(r.right) + "," + Number(r.bottom) + "]}\n");
    return selected == item ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring command = argv[1];
    if (command == L"owned" && argc == 3) {
        Search search{WindowArg(argv[2]), {}};
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
        std::string out = "{\"windows\":[";
        for (std::size_t i = 0; i < search.found.size(); ++i) {
            if (i) out += ",";
            out += Describe(search.found[i]);
        }
        Print(out + "]}\n");
        return 0;
    }
    if (command == L"tree" && argc == 3) return Tree(WindowArg(argv[2]));
    if (command == L"pick" && argc >= 4) return Pick(WindowArg(argv[2]), {argv + 3, argv + argc});
    return 2;
}
