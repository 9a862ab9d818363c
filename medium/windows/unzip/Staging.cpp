/*
 * Holds unpacked entries in a temporary folder and then moves them to the target. The constructor
 * picks the folder's place: beside the target when it can, else inside it. PlaceInto renames the
 * whole folder to a target that did not exist, or hands over to PlaceFileByFile, which merges into
 * an existing one and records its moves and new folders so that they can be taken back. The files
 * it replaces wait inside the staging folder, and the destructor deletes them with the rest.
 */
#include "Staging.h"

#include <windows.h>

#include <vector>

#include "Failure.h"
#include "TargetFolder.h"
#include "platform/windows/WinHandles.h"

namespace zuk::unzip {

namespace {

// Best effort: the staging folder and what is in it; never a link's target.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileW((path + L"\\*").c_str(), &found));
    if (find) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTree(child);
            } else {
                // Replaced files end up in this tree and may be read-only, which DeleteFileW
                // refuses.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find.Get(), &found));
    }
    RemoveDirectoryW(path.c_str());
}

// Makes a folder of its own with a name not yet taken: base, base-2, ...
bool MakeFreshFolder(const std::wstring& base, std::wstring& made, DWORD& code) {
    // Tries base, then base-2 up to base-99; only a taken name leads to the next try. On failure
    // made still holds the last name tried, so callers must go by the result.
    for (int n = 1; n < 100; ++n) {
        made = n == 1 ? base : base + L"-" + std::to_wstring(n);
        if (CreateDirectoryW(made.c_str(), nullptr)) return true;
        code = GetLastError();
        if (code != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

}  // namespace

void MakeFolderPath(const std::wstring& path, const std::wstring& shown) {
    // Levels at or above the root cannot be made and need not be; the first
    // missing level that could not be made tells why the last one cannot.
    DWORD firstFailure = ERROR_SUCCESS;
    for (std::size_t at = path.find(L'\\', 4); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        const std::wstring level = path.substr(0, at);
        if (GetFileAttributesW(level.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (!CreateDirectoryW(level.c_str(), nullptr)) {
            const DWORD code = GetLastError();
            if (code != ERROR_ALREADY_EXISTS && firstFailure == ERROR_SUCCESS) firstFailure = code;
        }
    }
    if (CreateDirectoryW(path.c_str(), nullptr)) return;
    const DWORD code = GetLastError();
    // A folder already there is as good as one just made; a file or a link is not.
    if (code == ERROR_ALREADY_EXISTS && Examine(path, shown) == Found::Folder) return;
    if (code == ERROR_ALREADY_EXISTS) Fail(kCannotWrite, L"\"" + shown + L"\" já existe e não é uma pasta");
    FailWrite(shown, code == ERROR_PATH_NOT_FOUND && firstFailure != ERROR_SUCCESS ? firstFailure : code);
}

Staging::Staging(const std::wstring& target, const std::wstring& shown) : target_(target), shown_(shown) {
    // The last separator splits off the parent. For \\?\C:\a\out it is at 8 and the parent is
    // \\?\C:\a; for \\?\C:\out it is at 6, the first one after the prefix, so the backslash is put
    // back.
    const std::size_t cut = target.rfind(L'\\');
    const bool atRoot = target.back() == L'\\' || cut == std::wstring::npos;
    targetIsNew_ = Examine(target, shown) == Found::Nothing;
    const std::wstring tag = L".unzip-" + std::to_wstring(GetCurrentProcessId());
    DWORD code = ERROR_SUCCESS;
    if (!atRoot) {
        // A drive root keeps its backslash: "\\?\C:" is no folder.
        const std::wstring parent = target.substr(0, cut) + (cut == target.find(L'\\', 4) ? L"\\" : L"");
        const std::wstring shownParent = shown.find_last_of(L"\\/") != std::wstring::npos
                                             ? shown.substr(0, shown.find_last_of(L"\\/"))
                                             : std::wstring(L".");
        if (Examine(parent, shownParent) == Found::Nothing) MakeFolderPath(parent, shownParent);
        if (MakeFreshFolder(target + tag, path_, code)) return;
        // An existing target may be writable where its parent is not, so that case goes on to a
        // staging folder inside it.
        if (targetIsNew_) FailWrite(shown, code);
    }
    if (targetIsNew_) {  // a drive root, which has no folder beside it
        MakeFolderPath(target, shown);
        // The target now exists and will hold the staging folder, which cannot be renamed onto its
        // own parent, so placing goes file by file.
        targetIsNew_ = false;
    }
    // Only the target itself can be written: the staging folder goes inside.
    if (!MakeFreshFolder(target + L"\\" + tag, path_, code)) FailWrite(shown, code);
}

Staging::~Staging() {
    if (!path_.empty()) RemoveTree(path_);
}

void Staging::PlaceInto(const zip::ArchivePlan& plan) {
    if (!targetIsNew_) return PlaceFileByFile(plan);
    // Without flags the call does not replace, so it fails when something has appeared at the
    // target in the meantime.
    if (!MoveFileExW(path_.c_str(), target_.c_str(), 0)) {
        const DWORD code = GetLastError();
        FailWrite(shown_, code);
    }
    path_.clear();
}

void Staging::PlaceFileByFile(const zip::ArchivePlan& plan) {
    struct Move {
        std::wstring from;
        std::wstring to;
    };
    std::vector<Move> moves;  // done so far, undone from the last on failure
    std::vector<std::wstring> madeFolders;
    const std::wstring kept = path_ + L"\\~anteriores";
    bool keptMade = false;
    std::size_t keptCount = 0;

    const auto undoAndFail = [&](const std::wstring& shown, DWORD code) {
        // The order matters: a new file has to go back to staging before the old one returns.
        // First to last, the old file would overwrite the new one and then be moved off to
        // staging, where it is deleted.
        for (auto it = moves.rbegin(); it != moves.rend(); ++it)
            MoveFileExW(it->to.c_str(), it->from.c_str(), MOVEFILE_REPLACE_EXISTING);
        // Parents were recorded before their children, and RemoveDirectoryW takes only an empty
        // folder, so this goes backwards too.
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) RemoveDirectoryW(it->c_str());
        FailWrite(shown, code);
    };
    const auto move = [&](const std::wstring& from, const std::wstring& to, const std::wstring& shown) {
        if (!MoveFileExW(from.c_str(), to.c_str(), 0)) {
            const DWORD code = GetLastError();
            undoAndFail(shown, code);
        }
        moves.push_back({from, to});
    };

    for (const zip::PlannedEntry& item : plan.entries) {
        const std::size_t count = item.path.parts.size();
        const std::size_t folders = item.path.isFolder ? count : count - 1;
        for (std::size_t n = 1; n <= folders; ++n) {
            const std::wstring relative = RelativePath(item, n);
            const std::wstring folder = target_ + L"\\" + relative;
            if (CreateDirectoryW(folder.c_str(), nullptr)) {
                madeFolders.push_back(folder);
                continue;
            }
            const DWORD code = GetLastError();
            if (code != ERROR_ALREADY_EXISTS) undoAndFail(shown_ + L"\\" + relative, code);
        }
        if (item.path.isFolder) continue;
        const std::wstring relative = RelativePath(item);
        const std::wstring final = target_ + L"\\" + relative;
        const std::wstring shown = shown_ + L"\\" + relative;
        if (Examine(final, shown) != Found::Nothing) {
            if (!keptMade && !CreateDirectoryW(kept.c_str(), nullptr)) {
                const DWORD code = GetLastError();
                undoAndFail(shown, code);
            }
            keptMade = true;
            // Old files are kept under numbers, 1, 2 and so on, so that files of the same name
            // from different folders cannot clash.
            move(final, kept + L"\\" + std::to_wstring(++keptCount), shown);
        }
        move(path_ + L"\\" + relative, final, shown);
    }
}

}  // namespace zuk::unzip
