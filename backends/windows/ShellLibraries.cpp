#include "backends/windows/ShellLibraries.h"

#include <string>

#include "core/interfaces/Platform.h"
#include "libs/windows/WideText.h"

namespace zuk {

namespace {

// A library loaded by its full path in the system folder: one of the same
// name in the program's folder or the current one is never the one loaded.
struct SystemLibrary {
    const char* name;
    HMODULE module;

    explicit SystemLibrary(const char* libraryName) : name(libraryName), module(Load(libraryName)) {}

    template <typename Function>
    void Find(const char* function, Function& found) const {
        const FARPROC address = GetProcAddress(module, function);
        if (address == nullptr)
            throw PlatformError(std::string(name) + " " + function + ": " + SystemMessage(GetLastError()));
        // GetProcAddress gives every function one generic type; this is its own.
        found = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    }

private:
    static HMODULE Load(const char* libraryName) {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            const DWORD error = length == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW;
            throw PlatformError(std::string(libraryName) + ": " + SystemMessage(error));
        }
        std::wstring path(folder, length);
        if (path.back() != L'\\') path += L'\\';
        path += Utf8ToWide(libraryName);
        const HMODULE library = LoadLibraryW(path.c_str());
        if (library == nullptr) throw PlatformError(WideToUtf8(path) + ": " + SystemMessage(GetLastError()));
        return library;
    }
};

ShellFunctions LoadShell() {
    ShellFunctions shell{};
    const SystemLibrary ole("ole32.dll");
    ole.Find("OleInitialize", shell.oleInitialize);
    ole.Find("OleUninitialize", shell.oleUninitialize);
    ole.Find("CoTaskMemFree", shell.coTaskMemFree);
    const SystemLibrary shell32("shell32.dll");
    shell32.Find("SHBrowseForFolderW", shell.browseForFolder);
    shell32.Find("SHGetPathFromIDListW", shell.pathFromIdList);
    return shell;
}

}  // namespace

const ShellFunctions& Shell() {
    static const ShellFunctions shell = LoadShell();
    return shell;
}

}  // namespace zuk
