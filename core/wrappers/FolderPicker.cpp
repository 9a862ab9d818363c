/*
 * Shows the folder dialog and turns the chosen item into a path. BrowseForFolder fills the dialog
 * record and, given a start folder, leaves it in StartFolder and installs BrowseCallbackProc,
 * which the dialog calls while it is open. The item list is freed once the path has been read.
 */
#include "core/wrappers/FolderPicker.h"

#include "core/interfaces/CommandLineRule.h"

namespace zuk {

// The callback is a plain function pointer and ignores its data argument, so the folder reaches it
// through this global, which must not change while the dialog is open.
std::string StartFolder;

namespace {

constexpr std::size_t kPathBufferLength = 512;
constexpr std::size_t kMaxPath = 260;

// Both choices add to the same base: both zero give 0x1 | 0x4 = 0x5, both non-zero give 0x4000 |
// 0x40 | 0x5 = 0x4045.
std::uint32_t FlagsFor(std::int16_t includeFiles, std::int16_t newDialogStyle) {
    std::uint32_t flags = kBifReturnOnlyFsDirs | kBifStatusText;
    if (includeFiles != 0) flags = kBifBrowseIncludeFiles | kBifReturnOnlyFsDirs | kBifStatusText;
    if (newDialogStyle != 0) flags |= kBifNewDialogStyle;
    return flags;
}

// Frees the returned item list on every way out, also when the path query throws.
class ItemListOwner {
public:
    ItemListOwner(ShellOps& shell, ItemList item) : shell_(shell), item_(item) {}
    ~ItemListOwner() {
        if (item_ != 0) shell_.FreeItemList(item_);
    }
    ItemListOwner(const ItemListOwner&) = delete;
    ItemListOwner& operator=(const ItemListOwner&) = delete;

private:
    ShellOps& shell_;
    ItemList item_;
};

}  // namespace

std::string BrowseForFolder(ShellOps& shell, std::uint32_t ownerWindow, const std::string& startFolder,
                            const std::string& prompt, std::int16_t includeFiles, std::int16_t newDialogStyle) {
    BrowseInfo info;
    info.hwndOwner = ownerWindow;
    info.lpszTitle = prompt;
    info.ulFlags = FlagsFor(includeFiles, newDialogStyle);
    // Without a start folder no callback is set, so a folder left in StartFolder by an earlier
    // call is not preselected.
    if (!startFolder.empty()) {
        StartFolder = startFolder + '\0';
        info.lpfn = &BrowseCallbackProc;
    }

    const ItemList chosen = shell.BrowseForFolder(info);
    // Takes ownership before the path query, which may throw; a cancelled dialog gives 0, which is
    // not freed.
    ItemListOwner owner(shell, chosen);

    // Asked also after a cancel, where it reports failure.
    std::string buffer(kPathBufferLength, ' ');
    if (shell.GetPathFromIDList(chosen, buffer) == 0) return {};
    return std::string(TextUpToNul(buffer));
}

std::int32_t BrowseCallbackProc(ShellOps& shell, DialogHandle dialog, std::uint32_t message, std::intptr_t param,
                                std::intptr_t /*data*/) {
    // The dialog must never see an exception: each failing step is skipped.
    if (message == kBffmInitialized) {
        try {
            shell.SendDialogMessage(dialog, kBffmSetSelection, 1, StartFolder);
        } catch (...) {
        }
    } else if (message == kBffmSelChanged) {
        std::string buffer(kMaxPath, ' ');
        int found = 0;
        try {
            found = shell.GetPathFromIDList(static_cast<ItemList>(param), buffer);
        } catch (...) {
            found = 0;
        }
        if (found == 1) {
            try {
                shell.SendDialogMessage(dialog, kBffmSetStatusText, 0, buffer);
            } catch (...) {
            }
        }
    }
    return 0;
}

}  // namespace zuk
