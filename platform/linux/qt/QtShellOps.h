// The folder dialog on Linux: a Qt folder dialog modal to the main window.
#pragma once

#include "winwrappers/ShellOps.h"

class QWidget;

namespace zuk {

class QtShellOps : public ShellOps {
public:
    explicit QtShellOps(QWidget* owner) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    ItemList BrowseForFolder(const BrowseInfo& info) override;
    int GetPathFromIDList(ItemList item, std::string& buffer) override;
    void FreeItemList(ItemList item) override;
    void SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                           const std::string& text) override;

private:
    QWidget* owner_;
};

}  // namespace zuk
