#include "backends/windows/ShellLibraries.h"

#include <string>

#include "core/interfaces/Platform.h"
#include "libs/windows/WideText.h"

namespace zuk {

namespace {

// By its full path in the system folder: a library of the same name in the
// program's folder or the current one is never the one loaded.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        const DWORD error = length == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW;
        throw PlatformError(WideToUtf8(name) + ": " + SystemMessage(error));
    }
    std::wstring path(folder, length);
    if (path.back() != L'\\') path += L'\\';
    path += name;
    const HMODULE library = LoadLibraryW(path.c_str());
    if (library == nullptr) throw PlatformError(WideToUtf8(path) + ": " + SystemMessage(GetLastError()));
    return library;
}

template <typename Function>
void Find(HMODULE library, const char* libraryName, const char* name, Function& function) {
    const FARPROC found = GetProcAddress(library, name);
    if (found == nullptr)
        throw PlatformError(std::string(libraryName) + " " + name + ": " + SystemMessage(GetLastError()));
    // GetProcAddress gives every function one generic type; this is its own.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

ShellFunctions LoadShell() {
    ShellFunctions shell{};
    const HMODULE ole = LoadSystemLibrary(L"ole32.dll");
    Find(ole, "ole32.dll", "OleInitialize", shell.oleInitialize);
    Find(ole, "ole32.dll", "OleUninitialize", shell.oleUninitialize);
    Find(ole, "ole32.dll", "CoTaskMemFree", shell.coTaskMemFree);
    const HMODULE shell32 = LoadSystemLibrary(L"shell32.dll");
    Find(shell32, "shell32.dll", "SHBrowseForFolderW", shell.browseForFolder);
    Find(shell32, "shell32.dll", "SHGetPathFromIDListW", shell.pathFromIdList);
    return shell;
}

}  // namespace

const ShellFunctions& Shell() {
    static const ShellFunctions shell = LoadShell();
    return shell;
}

}  // namespace zuk
