#include "backends/windows/WinShellOps.h"

#include "core/menu/BuiltInMenu.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>
#include <string>

#include "core/interfaces/CommandLineRule.h"
#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"
#include "backends/windows/ShellLibraries.h"
#include "libs/windows/WideText.h"

namespace zuk {

namespace {

// What the dialog's callback needs to reach the caller's callback: the
// record's lParam carries it, since the core's own lParam goes along as data.
struct CallbackContext {
    WinShellOps* shell;
    BrowseCallback callback;
    std::intptr_t data;
};

int CALLBACK CallbackThunk(HWND dialog, UINT message, LPARAM param, LPARAM context) {
    const auto* target = reinterpret_cast<const CallbackContext*>(context);
    // An exception must not unwind through the shell's frames.
    try {
        return static_cast<int>(target->callback(*target->shell, reinterpret_cast<DialogHandle>(dialog), message,
                                                 static_cast<std::intptr_t>(param), target->data));
    } catch (...) {
        return 0;
    }
}

// Window handles are 32 bits wide on every Windows, and sign-extended to fit
// a pointer on a 64-bit one.
HWND WindowFrom(std::uint32_t handle) {
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<std::int32_t>(handle)));
}

// Some shells cut a longer path to fit the buffer instead of failing, and a
// cut path may name another, existing folder. A path that fills the buffer
// is taken for a cut one.
bool IsCutPath(const wchar_t* path) { return std::wcslen(path) >= MAX_PATH - 1; }

// The chosen item's path as the shell gives it, when it has one.
bool PathOf(PCIDLIST_ABSOLUTE item, wchar_t (&path)[MAX_PATH]) {
    path[0] = L'\0';
    return item != nullptr && Shell().pathFromIdList(item, path);
}

std::wstring WideUpToNul(const std::string& text) {
    return Utf8ToWide(TextUpToNul(text));
}

}  // namespace

ItemList WinShellOps::BrowseForFolder(const BrowseInfo& info) {
    ole_.Start();
    const std::wstring title = Utf8ToWide(info.lpszTitle);
    CallbackContext context{this, info.lpfn, info.lParam};

    BROWSEINFOW record{};
    record.hwndOwner = WindowFrom(info.hwndOwner);
    record.pidlRoot = reinterpret_cast<PCIDLIST_ABSOLUTE>(info.pidlRoot);
    // No display name is asked for; the record's narrow buffer could not take
    // the wide dialog's answer anyway.
    record.pszDisplayName = nullptr;
    record.lpszTitle = title.c_str();
    record.ulFlags = info.ulFlags;
    record.lpfn = info.lpfn != nullptr ? &CallbackThunk : nullptr;
    record.lParam = info.lpfn != nullptr ? reinterpret_cast<LPARAM>(&context) : 0;
    record.iImage = info.iImage;

    // A folder whose path the shell cut is refused with a word to the user,
    // and the dialog is offered again.
    for (;;) {
        const PIDLIST_ABSOLUTE chosen = Shell().browseForFolder(&record);
        wchar_t path[MAX_PATH];
        if (!PathOf(chosen, path) || !IsCutPath(path)) return reinterpret_cast<ItemList>(chosen);
        Shell().coTaskMemFree(chosen);
        MessageBoxW(record.hwndOwner, Utf8ToWide(kFolderPathTooLong).c_str(), Utf8ToWide(ApplicationTitle()).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    }
}

int WinShellOps::GetPathFromIDList(ItemList item, std::string& buffer) {
    if (item == 0) return 0;
    wchar_t path[MAX_PATH];
    const BOOL found = PathOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path);
    if (!found) return 0;
    // Never hand on a cut path, like an item without a path.
    if (IsCutPath(path)) return 0;
    const std::string text = WideToUtf8(path) + '\0';
    if (buffer.size() < text.size()) buffer.resize(text.size());
    buffer.replace(0, text.size(), text);
    return found;
}

void WinShellOps::FreeItemList(ItemList item) {
    if (item != 0) Shell().coTaskMemFree(reinterpret_cast<void*>(item));
}

void WinShellOps::SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                                    const std::string& text) {
    // The core speaks the dialog's message numbers of the narrow API; the
    // texts go to the wide dialog in their wide forms.
    UINT wideMessage = 0;
    switch (message) {
        case kBffmSetSelection:
            wideMessage = BFFM_SETSELECTIONW;
            break;
        case kBffmSetStatusText:
            wideMessage = BFFM_SETSTATUSTEXTW;
            break;
        default:
            return;
    }
    const std::wstring wide = WideUpToNul(text);
    SendMessageW(reinterpret_cast<HWND>(dialog), wideMessage, static_cast<WPARAM>(wParam),
                 reinterpret_cast<LPARAM>(wide.c_str()));
}

}  // namespace zuk
