// Setup.exe carries its menu as a resource of its own (ZUK_MENU, RT_RCDATA),
// written from the medium's description when the program is built.
#include <windows.h>

#include <string>

#include "core/menu/BuiltInMenu.h"
#include "backends/windows/ResourceIds.h"
#include "libs/windows/WideText.h"

namespace zuk {

std::string_view BuiltInMenuText() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(ZUK_MENU), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) throw MenuError("Setup.exe carries no menu: " + SystemMessage(GetLastError()));
    // A resource stays mapped for the life of the module that holds it.
    return {static_cast<const char*>(data), SizeofResource(module, found)};
}

}  // namespace zuk
