/*
 * Unpacks an archive by way of a staging folder. ExtractArchive has the archive planned and the
 * target's existing content checked against the plan, then makes the Staging folder, writes each
 * entry into it through OutputFile, and calls PlaceInto last. A throw before that leaves the
 * entries out of their places in the target, and the unwinding runs Staging's destructor, which
 * removes what was written. Two forms of the folder run side by side: the extended one for system
 * calls and the user's own for messages.
 */
#include "Extract.h"

#include <windows.h>

#include "ArchiveFile.h"
#include "EntryInflater.h"
#include "Failure.h"
#include "Staging.h"
#include "TargetFolder.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WinHandles.h"

namespace zuk::unzip {

namespace {

class OutputFile {
public:
    OutputFile(const std::wstring& path, const std::wstring& shown) : shown_(shown) {
        file_.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_) FailWrite(shown, GetLastError());
    }
    void Write(const std::uint8_t* data, std::size_t size) {
        // WriteFile may take fewer bytes than it was given, so the loop goes on from where it
        // stopped.
        while (size > 0) {
            DWORD written = 0;
            if (!WriteFile(file_.Get(), data, static_cast<DWORD>(size), &written, nullptr)) FailWrite(shown_, GetLastError());
            data += written;
            size -= written;
        }
    }
    void Finish() {
        // Forces the data to the disk now, so that a write error held back by the cache shows
        // before PlaceInto moves anything.
        if (!FlushFileBuffers(file_.Get())) FailWrite(shown_, GetLastError());
    }

private:
    FileHandle file_;
    std::wstring shown_;
};

[[noreturn]] void FailArchive(const std::wstring& archivePath, const zip::ArchiveError& error) {
    Fail(kBadArchive, L"\"" + archivePath + L"\": " + Utf8ToWide(error.what()));
}

}  // namespace

void ExtractArchive(const std::wstring& archivePath, const std::wstring& folder, const Console& console) {
    const ArchiveFile archive(archivePath);
    zip::ArchivePlan plan;
    try {
        plan = zip::PlanArchive(archive);
    } catch (const zip::ArchiveError& error) {
        FailArchive(archivePath, error);
    }
    const std::wstring target = ExtendedFolder(folder);
    CheckTheWayIn(target, folder, plan);

    console.Out(L"Arquivo: " + archivePath);
    Staging staging(target, folder);
    for (const zip::PlannedEntry& item : plan.entries) {
        const std::wstring name = Utf8ToWide(item.name);
        const std::size_t count = item.path.parts.size();
        // Folders come first, one level at a time. The file a/b.txt has count 2 and makes only a;
        // the folder entry a/b/ also reaches n == count and makes a\b.
        for (std::size_t n = 1; n < count || (item.path.isFolder && n == count); ++n) {
            const std::wstring relative = RelativePath(item, n);
            if (!CreateDirectoryW((staging.Path() + L"\\" + relative).c_str(), nullptr)) {
                const DWORD code = GetLastError();
                // Entries share folders, so one that is there already is normal.
                if (code != ERROR_ALREADY_EXISTS) FailWrite(folder + L"\\" + relative, code);
            }
        }
        if (item.path.isFolder) {
            console.Out(L"   creating: " + name);
            continue;
        }
        console.Out((item.entry.method == zip::kDeflated ? L"  inflating: " : L" extracting: ") + name);
        const std::wstring relative = RelativePath(item);
        OutputFile out(staging.Path() + L"\\" + relative, folder + L"\\" + relative);
        try {
            zip::EntryData(archive, item, [&](const std::uint8_t* data, std::size_t size) { out.Write(data, size); });
        } catch (const zip::ArchiveError& error) {
            FailArchive(archivePath, error);
        }
        out.Finish();
    }
    staging.PlaceInto(plan);
}

}  // namespace zuk::unzip
