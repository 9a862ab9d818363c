// shell32.dll and ole32.dll, loaded from the system folder when the folder
// dialog first needs them instead of with the program. Neither takes part in
// showing the window, and loading them with the program (and with them the
// libraries they load in turn) was a good part of what its start cost more
// than a bare window's.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

namespace zuk {

struct ShellFunctions {
    decltype(&::OleInitialize) oleInitialize;
    decltype(&::OleUninitialize) oleUninitialize;
    decltype(&::CoTaskMemFree) coTaskMemFree;
    decltype(&::SHBrowseForFolderW) browseForFolder;
    decltype(&::SHGetPathFromIDListW) pathFromIdList;
};

// Loads both libraries on the first call and keeps them for the rest of the
// process: COM must not go while anything it handed out lives. Throws
// PlatformError with the system's message when a library or one of its
// functions cannot be had; the next call tries again.
const ShellFunctions& Shell();

}  // namespace zuk
