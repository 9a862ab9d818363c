// A scripted folder dialog. It answers from its fields, records what it was
// handed, and while "open" plays the dialog's side of the callback protocol:
// BFFM_INITIALIZED first, then one BFFM_SELCHANGED per item in selections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/CallLog.h"
#include "core/interfaces/Platform.h"
#include "core/wrappers/ShellOps.h"

namespace zuk::test {

struct PathQuery {
    ItemList item;
    std::string bufferIn;  // the buffer as the query received it
    bool operator==(const PathQuery&) const = default;
};

struct DialogMessage {
    DialogHandle dialog;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::string text;  // as sent, NUL and whatever follows it included
    bool operator==(const DialogMessage&) const = default;
};

class FakeShellOps : public ShellOps {
public:
    explicit FakeShellOps(CallLog& log) : log_(log) {}

    // Script.
    ItemList dialogResult = 0;              // what the dialog returns; 0 is a cancel
    std::map<ItemList, std::string> paths;  // items that have a file-system path
    std::optional<int> queryResult;         // replaces the success value 1 (the path is still written)
    std::vector<ItemList> selections;       // what the user selects while the dialog is open
    DialogHandle dialogHandle = 0xD1A;      // handed to the callback
    bool throwOnSend = false;
    bool throwOnQuery = false;

    // Record.
    std::vector<BrowseInfo> dialogs;
    std::vector<PathQuery> queries;
    std::vector<ItemList> freed;
    std::vector<DialogMessage> sent;
    std::vector<std::int32_t> callbackResults;

    ItemList BrowseForFolder(const BrowseInfo& info) override {
        log_.push_back("BrowseForFolder");
        dialogs.push_back(info);
        if (info.lpfn != nullptr) {
            callbackResults.push_back(info.lpfn(*this, dialogHandle, kBffmInitialized, 0, info.lParam));
            for (const ItemList item : selections)
                callbackResults.push_back(
                    info.lpfn(*this, dialogHandle, kBffmSelChanged, static_cast<std::intptr_t>(item), info.lParam));
        }
        return dialogResult;
    }

    int GetPathFromIDList(ItemList item, std::string& buffer) override {
        log_.push_back("GetPathFromIDList");
        queries.push_back({item, buffer});
        if (throwOnQuery) throw PlatformError("path query failed");
        const auto it = paths.find(item);
        if (item == 0 || it == paths.end()) return 0;
        const std::string& path = it->second;
        if (buffer.size() < path.size() + 1) buffer.resize(path.size() + 1, ' ');
        buffer.replace(0, path.size() + 1, path + '\0');
        return queryResult.value_or(1);
    }

    void FreeItemList(ItemList item) override {
        log_.push_back("FreeItemList");
        freed.push_back(item);
    }

    void SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                           const std::string& text) override {
        log_.push_back("SendDialogMessage");
        if (throwOnSend) throw PlatformError("send failed");
        sent.push_back({dialog, message, wParam, text});
    }

private:
    CallLog& log_;
};

}  // namespace zuk::test
