// The shell's own folder dialog, in its wide (Unicode) forms. The dialog
// needs COM on the calling thread: the program initialises it once, for the
// window's thread, before any of these is called.
#pragma once

#include "winwrappers/ShellOps.h"

namespace zuk {

class WinShellOps : public ShellOps {
public:
    ItemList BrowseForFolder(const BrowseInfo& info) override;
    int GetPathFromIDList(ItemList item, std::string& buffer) override;
    void FreeItemList(ItemList item) override;
    void SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                           const std::string& text) override;
};

}  // namespace zuk
