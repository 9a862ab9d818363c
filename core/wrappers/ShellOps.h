// The four shell operations behind the folder picker: show the folder
// dialog, ask an item's file-system path, free an item list, and send the
// open dialog a message. One implementation per system; tests use a fake.
#pragma once

#include <cstdint>
#include <string>

namespace zuk {

class ShellOps;

// Opaque reference to a shell item; 0 stands for none.
using ItemList = std::uintptr_t;
// Handle of the open folder dialog, as its callback receives it.
using DialogHandle = std::uintptr_t;

// Folder dialog flags and callback messages (same values as Windows' BIF_*/BFFM_*).
inline constexpr std::uint32_t kBifReturnOnlyFsDirs = 0x1;
inline constexpr std::uint32_t kBifStatusText = 0x4;
inline constexpr std::uint32_t kBifNewDialogStyle = 0x40;
inline constexpr std::uint32_t kBifBrowseIncludeFiles = 0x4000;
inline constexpr std::uint32_t kBffmInitialized = 1;
inline constexpr std::uint32_t kBffmSelChanged = 2;
inline constexpr std::uint32_t kBffmSetStatusText = 0x464;
inline constexpr std::uint32_t kBffmSetSelection = 0x466;

using BrowseCallback = std::int32_t (*)(ShellOps& shell, DialogHandle dialog, std::uint32_t message,
                                        std::intptr_t param, std::intptr_t data);

// The dialog record, field by field as the dialog takes it.
struct BrowseInfo {
    std::uint32_t hwndOwner = 0;
    ItemList pidlRoot = 0;            // 0: the tree starts at the desktop
    char* pszDisplayName = nullptr;   // no display-name buffer
    std::string lpszTitle;            // the prompt
    std::uint32_t ulFlags = 0;
    BrowseCallback lpfn = nullptr;
    std::intptr_t lParam = 0;
    std::int32_t iImage = 0;
};

class ShellOps {
public:
    virtual ~ShellOps() = default;

    // Shows the dialog modally over info.hwndOwner; returns the chosen item,
    // or 0 when the user cancelled. Calls info.lpfn, when set, while open.
    virtual ItemList BrowseForFolder(const BrowseInfo& info) = 0;

    // Writes the item's file-system path followed by a NUL at the start of
    // buffer, growing it rather than cutting the path short, and returns
    // non-zero; returns 0 when the item has no path or is 0.
    virtual int GetPathFromIDList(ItemList item, std::string& buffer) = 0;

    // Releases an item list that BrowseForFolder returned.
    virtual void FreeItemList(ItemList item) = 0;

    // Sends the open dialog a message whose lParam is a text (set selection,
    // set status text). The result is not looked at.
    virtual void SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                                   const std::string& text) = 0;
};

}  // namespace zuk
