/*
 * Turns the user's folder into the form that the system calls take, and looks at what is already
 * on the way into it. CheckTheWayIn walks the planned paths below the target with RelativePath and
 * Examine, and refuses a link, a file where a folder is needed, or a folder where a file is to go.
 * It changes nothing on the disk.
 */
#include "TargetFolder.h"

#include <windows.h>

#include <set>

#include "../common/WinText.h"
#include "Failure.h"
#include "platform/windows/WideText.h"

namespace zuk::unzip {

using medium::SystemReason;

std::wstring ExtendedFolder(const std::wstring& folder) {
    const auto refuse = [&](DWORD code) {
        Fail(kCannotWrite, L"a pasta \"" + folder + L"\" não pode ser usada: " + SystemReason(code));
    };
    // With no buffer the call returns the size including the final null, with one the length
    // without it: for C:\out, 7 and then 6.
    DWORD length = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    if (length == 0) refuse(GetLastError());
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(folder.c_str(), length, full.data(), nullptr);
    if (length == 0) refuse(GetLastError());
    full.resize(length);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    if (full.starts_with(L"\\\\?\\")) return full;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Joins the first levels of an entry's path: with a, b and c.txt, 2 parts give a\b. The number
// must not exceed the entry's own count.
std::wstring RelativePath(const zip::PlannedEntry& item, std::size_t parts) {
    std::wstring path;
    for (std::size_t i = 0; i < parts; ++i) path += (i ? L"\\" : L"") + Utf8ToWide(item.path.parts[i]);
    return path;
}

Found Examine(const std::wstring& path, const std::wstring& shown) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return Found::Nothing;
        Fail(kCannotWrite, L"não foi possível examinar \"" + shown + L"\": " + SystemReason(code));
    }
    // A junction has the folder attribute as well, so the link test has to come before it.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Found::Link;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? Found::Folder : Found::File;
}

void CheckTheWayIn(const std::wstring& target, const std::wstring& shown, const zip::ArchivePlan& plan) {
    const auto refuseLink = [](const std::wstring& where) {
        Fail(kCannotWrite, L"\"" + where + L"\" é uma junção ou ligação simbólica, que levaria arquivos para fora da "
                           L"pasta de destino; nada foi descompactado");
    };
    const Found top = Examine(target, shown);
    if (top == Found::Link) refuseLink(shown);
    if (top == Found::File) Fail(kCannotWrite, L"\"" + shown + L"\" já existe e não é uma pasta");
    if (top == Found::Nothing) return;  // nothing below it either

    // Folders already seen, by their path; a folder that is not there ends
    // the walk, since nothing can be below it.
    std::set<std::wstring> folders;
    for (const zip::PlannedEntry& item : plan.entries) {
        const std::size_t count = item.path.parts.size();
        for (std::size_t n = 1; n <= count; ++n) {
            const std::wstring relative = RelativePath(item, n);
            const bool folderHere = n < count || item.path.isFolder;
            if (folderHere && folders.contains(relative)) continue;
            const Found found = Examine(target + L"\\" + relative, shown + L"\\" + relative);
            if (found == Found::Link) refuseLink(shown + L"\\" + relative);
            // Ends only this entry's walk; the next entry starts again from its first level.
            if (found == Found::Nothing) break;
            if (folderHere && found == Found::File)
                Fail(kCannotWrite, L"\"" + shown + L"\\" + relative + L"\" já existe e não é uma pasta");
            if (!folderHere && found == Found::Folder)
                Fail(kCannotWrite, L"\"" + shown + L"\\" + relative + L"\" já existe e é uma pasta");
            if (folderHere) folders.insert(relative);
        }
    }
}

}  // namespace zuk::unzip
