#include "medium/windows/unzip/WinUnzipSystem.h"

#include <windows.h>

#include "medium/windows/unzip/ArchiveFile.h"
#include "medium/unzip/Failure.h"
#include "libs/windows/WideText.h"
#include "libs/windows/WinHandles.h"

namespace zuk::unzip {

namespace {

// The outcome of a call that has just failed, its code read first.
Outcome Failed() {
    // Read before SystemMessage runs, since a later system call may replace the thread's last
    // error.
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return {Outcome::AlreadyThere, SystemMessage(code)};
    if (code == ERROR_PATH_NOT_FOUND) return {Outcome::PathMissing, SystemMessage(code)};
    return {Outcome::Failed, SystemMessage(code)};
}

class WinOutputFile : public OutputFile {
public:
    WinOutputFile(const std::wstring& path, const std::string& shown) : shown_(shown) {
        // CREATE_ALWAYS empties a file that is already there, so a caller who must keep one has to
        // check first. Share mode 0 keeps others from reading, writing or renaming the file while
        // this handle is open.
        file_.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_) FailHere();
    }
    void Write(const std::uint8_t* data, std::size_t size) override {
        // WriteFile may take fewer bytes than asked, so data and size move on by what was really
        // written.
        while (size > 0) {
            DWORD written = 0;
            if (!WriteFile(file_.Get(), data, static_cast<DWORD>(size), &written, nullptr)) FailHere();
            data += written;
            size -= written;
        }
    }
    // Forces buffered data to the disk, so that a late write error surfaces here. The handle stays
    // open afterwards.
    void Finish() override {
        if (!FlushFileBuffers(file_.Get())) FailHere();
    }

private:
    [[noreturn]] void FailHere() const {
        const DWORD code = GetLastError();
        FailWrite(shown_, SystemMessage(code));
    }
    FileHandle file_;
    std::string shown_;
};

// Deletes depth first. A junction or link to a folder is not entered, because the files behind it
// lie outside this tree.
void RemoveTreeWide(const std::wstring& path) {
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileW((path + L"\\*").c_str(), &found));
    if (find) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTreeWide(child);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find.Get(), &found));
    }
    // Works only on an empty folder, hence last; one child that could not be deleted keeps the
    // folder in place.
    RemoveDirectoryW(path.c_str());
}

}  // namespace

std::unique_ptr<zip::ArchiveSource> WinUnzipSystem::OpenArchive(const std::string& path) {
    return std::make_unique<ArchiveFile>(Utf8ToWide(path), path);
}

std::string WinUnzipSystem::FullFolder(const std::string& folder) {
    const std::wstring wide = Utf8ToWide(folder);
    const auto refuse = [&](DWORD code) {
        FailFolderUnusable(folder, SystemMessage(code));
    };
    DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) refuse(GetLastError());
    // The first call counts the closing NUL, the second does not: "C:\out" gives 7, then 6, and
    // the resize drops the spare character. The loop after it strips trailing backslashes but
    // leaves "C:\" whole.
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (length == 0) refuse(GetLastError());
    full.resize(length);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    if (full.starts_with(L"\\\\?\\")) return WideToUtf8(full);
    // A share loses its two leading backslashes: "\\server\share\x" becomes
    // "\\?\UNC\server\share\x".
    if (full.starts_with(L"\\\\")) return WideToUtf8(L"\\\\?\\UNC\\" + full.substr(2));
    return WideToUtf8(L"\\\\?\\" + full);
}

std::size_t WinUnzipSystem::RootLength(const std::string&) const {
    return 4;  // "\\?\"; the drive or share that follows is tried and found there
}

// Expects a non-empty path in FullFolder's form. "\\?\C:\a\b" gives "\\?\C:\a", and "\\?\C:\a"
// gives "\\?\C:\", as its last backslash is also the first one behind the prefix. A path ending in
// a backslash is a root and gives an empty string, which ends a climb.
std::string WinUnzipSystem::ParentFolder(const std::string& full) const {
    const std::size_t cut = full.rfind('\\');
    if (full.back() == '\\' || cut == std::string::npos) return {};
    // A drive root keeps its backslash: "\\?\C:" is no folder.
    return full.substr(0, cut) + (cut == full.find('\\', 4) ? "\\" : "");
}

std::string WinUnzipSystem::ShownParent(const std::string& shown) const {
    const std::size_t cut = shown.find_last_of("\\/");
    return cut != std::string::npos ? shown.substr(0, cut) : std::string(".");
}

bool WinUnzipSystem::Exists(const std::string& path) {
    return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Found WinUnzipSystem::Examine(const std::string& path, const std::string& shown) {
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return Found::Nothing;
        FailExamine(shown, SystemMessage(code));
    }
    // Tested before the folder bit, because a junction carries both attributes and would otherwise
    // pass as a plain folder.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Found::Link;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? Found::Folder : Found::File;
}

Outcome WinUnzipSystem::MakeFolder(const std::string& path) {
    if (CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr)) return {};
    return Failed();
}

// The Unix mode is left unnamed and has no effect here.
std::unique_ptr<OutputFile> WinUnzipSystem::NewFile(const std::string& path, const std::string& shown,
                                                       std::uint32_t) {
    return std::make_unique<WinOutputFile>(Utf8ToWide(path), shown);
}

// Without flags an existing destination is not replaced but comes back as AlreadyThere, and a move
// to another volume fails instead of turning into a copy.
Outcome WinUnzipSystem::Move(const std::string& from, const std::string& to) {
    if (MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), 0)) return {};
    return Failed();
}

// Unlike Move, this replaces a file found at the destination.
void WinUnzipSystem::MoveBack(const std::string& from, const std::string& to) {
    MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING);
}

void WinUnzipSystem::RemoveEmptyFolder(const std::string& path) { RemoveDirectoryW(Utf8ToWide(path).c_str()); }

void WinUnzipSystem::RemoveTree(const std::string& path) { RemoveTreeWide(Utf8ToWide(path)); }

std::string WinUnzipSystem::ProcessTag() const { return std::to_string(GetCurrentProcessId()); }

}  // namespace zuk::unzip
