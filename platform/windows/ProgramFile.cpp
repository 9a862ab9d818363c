/*
 * Finds the full path of the program a command line names, or throws. ProgramNameOf cuts out the
 * name, a system query makes it a path, and the file's attributes then show whether it exists.
 */
#include "platform/windows/ProgramFile.h"

#include <windows.h>

#include "platform/LauncherTexts.h"
#include "platform/windows/ProgramName.h"
#include "platform/windows/WideText.h"

namespace zuk {

namespace {

// Both calls report the length they need when the buffer is too small. An
// empty result leaves the system's error code in `error`.
template <typename Call>
std::wstring GrowingQuery(Call call, DWORD& error) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            error = GetLastError();
            return {};
        }
        // On success the length excludes the terminating null, so it is below the buffer size;
        // otherwise it is the size needed, null included. Example: 260 is too small, 300 comes
        // back, and the second call returns 299.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

}  // namespace

PlatformError CannotStart(const std::string& program, unsigned long errorCode) {
    return PlatformError(CannotStartText(program, SystemMessage(errorCode)));
}

std::wstring ResolveProgramFile(const std::string& commandLine) {
    const std::string program = ProgramNameOf(commandLine);
    const std::wstring name = Utf8ToWide(program);
    std::wstring path;
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (IsBareProgramName(program)) {
        path = GrowingQuery(
            [&](DWORD size, wchar_t* buffer) {
                // The system appends ".exe" just when the name has no extension.
                return SearchPathW(nullptr, name.c_str(), L".exe", size, buffer, nullptr);
            },
            error);
    } else {
        // This completes the path without looking at the disk, so the attribute check below is
        // what finds a missing file.
        path = GrowingQuery(
            [&](DWORD size, wchar_t* buffer) { return GetFullPathNameW(name.c_str(), size, buffer, nullptr); }, error);
    }
    if (path.empty()) throw CannotStart(program, error);

    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw CannotStart(program, GetLastError());
    // A folder has valid attributes too, but cannot be started, so it is reported as not found.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw CannotStart(program, ERROR_FILE_NOT_FOUND);
    return path;
}

}  // namespace zuk
