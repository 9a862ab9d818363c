#include "backends/windows/WinPlatform.h"

#include "core/menu/BuiltInMenu.h"

#include <array>

#include "core/interfaces/LauncherTexts.h"
#include "backends/windows/LastStartedProcess.h"
#include "backends/windows/ModuleFolder.h"
#include "backends/windows/ProgramFile.h"
#include "libs/windows/WideText.h"
#include "libs/windows/WinHandles.h"

namespace zuk {

namespace {

// Directory lookups that simply found nothing; any other failure is the
// system refusing the lookup.
constexpr std::array<DWORD, 3> kNotFound = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_NO_MORE_FILES};

constexpr DWORD kAbnormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

std::string WinPlatform::ApplicationFolder() {
    // Paths may be longer than MAX_PATH; a full buffer means the name was cut.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            throw PlatformError(CannotFindProgramFolderText(SystemMessage(GetLastError())));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return FolderOfModule(WideToUtf8(path));
}

std::int32_t WinPlatform::LaunchProgram(const std::string& commandLine, int windowStyle) {
    const ProgramFile program = ResolveProgramFile(commandLine);
    // A started program splits its own line: an unquoted program part with
    // blanks would reach it cut at the first blank, shifting every argument.
    // CreateProcessW may write into the line.
    std::wstring line = Utf8ToWide(LineForProcessCreation(commandLine, program.part));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(windowStyle);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        throw CannotStart(WideToUtf8(program.path), GetLastError());
    }
    KeepLastStarted(started.dwProcessId, KernelHandle(started.hProcess));
    const KernelHandle thread(started.hThread);
    return static_cast<std::int32_t>(started.dwProcessId);
}

std::string WinPlatform::GetEnvironmentValue(const std::string& name) {
    const std::wstring wideName = Utf8ToWide(name);
    std::wstring value;
    DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    // The value may change between the two calls; try again until it fits.
    while (needed > 0) {
        value.resize(needed);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
        if (length < needed) {
            value.resize(length);
            return WideToUtf8(value);
        }
        needed = length;
    }
    return {};  // unset, or set to nothing
}

bool WinPlatform::FileExists(const std::string& path) {
    if (path.empty()) return false;
    WIN32_FIND_DATAW found{};
    const FindHandle search(FindFirstFileW(Utf8ToWide(path).c_str(), &found));
    if (!search) {
        const DWORD error = GetLastError();
        for (DWORD notFound : kNotFound) {
            if (error == notFound) return false;
        }
        throw PlatformError(CannotLookUpText(path, SystemMessage(error)));
    }
    // A pattern may match folders and hidden files before a normal file.
    do {
        if ((found.dwFileAttributes & kAbnormal) == 0) return true;
    } while (FindNextFileW(search.Get(), &found));
    return false;
}

int WinPlatform::ShowMessage(const std::string& text, int style) {
    const int pressed =
        MessageBoxW(owner_, Utf8ToWide(text).c_str(), Utf8ToWide(ApplicationTitle()).c_str(), static_cast<UINT>(style));
    if (pressed == 0)
        throw PlatformError(std::string(kCannotShowMessage) + ": " + SystemMessage(GetLastError()));
    return pressed;
}

}  // namespace zuk
