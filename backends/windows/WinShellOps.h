// The shell's own folder dialog, in its wide (Unicode) forms. The dialog
// needs OLE on the calling thread: it is started there at the first dialog
// and kept until this object goes, so the window starts without COM.
#pragma once

#include "backends/windows/OleOnThread.h"
#include "core/wrappers/ShellOps.h"

namespace zuk {

class WinShellOps : public ShellOps {
public:
    ItemList BrowseForFolder(const BrowseInfo& info) override;
    int GetPathFromIDList(ItemList item, std::string& buffer) override;
    void FreeItemList(ItemList item) override;
    void SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                           const std::string& text) override;

private:
    OleOnThread ole_;
};

}  // namespace zuk
