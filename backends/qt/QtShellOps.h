// The folder dialog on Linux: a Qt folder dialog modal to the main window.
// An item list is an owned record of one folder path; the dialog handle that
// the callback receives names the open dialog.
#pragma once

#include <set>
#include <utility>

#include "backends/qt/IdleSteps.h"
#include "core/wrappers/ShellOps.h"

class QWidget;

namespace zuk {

class QtShellOps : public ShellOps {
public:
    // idleWork goes on in steps while the dialog waits for the user.
    explicit QtShellOps(QWidget* owner, IdleWork idleWork = {}) : owner_(owner), idleWork_(std::move(idleWork)) {}
    ~QtShellOps() override;
    QtShellOps(const QtShellOps&) = delete;
    QtShellOps& operator=(const QtShellOps&) = delete;

    ItemList BrowseForFolder(const BrowseInfo& info) override;
    int GetPathFromIDList(ItemList item, std::string& buffer) override;
    void FreeItemList(ItemList item) override;
    void SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                           const std::string& text) override;

private:
    // Tells the callback about a newly selected folder, lending it an item
    // for the length of the call.
    void ReportSelection(const BrowseInfo& info, DialogHandle dialog, const std::string& path);

    QWidget* owner_;
    IdleWork idleWork_;
    // Only these values are items: the chosen ones not yet freed, and the one
    // lent to the callback. Anything else is "no item" to the path query.
    std::set<ItemList> owned_;
    ItemList lent_ = 0;
    DialogHandle openDialog_ = 0;
};

}  // namespace zuk
