#include "backends/windows/ProgramFile.h"

#include <windows.h>

#include "core/interfaces/LauncherTexts.h"
#include "libs/windows/WideText.h"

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
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

// The full path that a program text names, or nothing with the system's
// error code in `error`.
std::wstring FullProgramPath(const std::string& program, DWORD& error) {
    const std::wstring name = Utf8ToWide(program);
    error = ERROR_FILE_NOT_FOUND;
    if (name.empty()) return {};
    if (IsBareProgramName(program)) {
        return GrowingQuery(
            [&](DWORD size, wchar_t* buffer) {
                return SearchPathW(nullptr, name.c_str(), L".exe", size, buffer, nullptr);
            },
            error);
    }
    return GrowingQuery([&](DWORD size, wchar_t* buffer) { return GetFullPathNameW(name.c_str(), size, buffer, nullptr); },
                        error);
}

// Errors as ERROR_SUCCESS when the path is an existing file, not a folder.
DWORD FileError(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_FILE_NOT_FOUND;
    return ERROR_SUCCESS;
}

}  // namespace

PlatformError CannotStart(const std::string& program, unsigned long errorCode) {
    return PlatformError(CannotStartText(program, SystemMessage(errorCode)));
}

ProgramFile ResolveProgramFile(const std::string& commandLine) {
    ProgramPart part = FindProgramPart(commandLine);
    DWORD error = ERROR_SUCCESS;
    std::wstring path = FullProgramPath(part.program, error);
    if (path.empty()) throw CannotStart(part.program, error);
    if (const DWORD fileError = FileError(path); fileError != ERROR_SUCCESS) throw CannotStart(part.program, fileError);
    return {std::move(part), std::move(path)};
}

}  // namespace zuk
