#include "backends/posix/PosixSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"
#include "libs/posix/ErrnoText.h"
#include "libs/posix/ProgramFolder.h"
#include "backends/posix/PosixPath.h"
#include "backends/posix/ProcessSpawner.h"
#include "backends/posix/ProgramResolver.h"

namespace zuk {

namespace {

// The search path for programs: PATH, or the system's default when unset.
std::string ProgramSearchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0) return "/usr/bin:/bin";
    std::string fallback(size, '\0');
    ::confstr(_CS_PATH, fallback.data(), size);
    fallback.resize(size - 1);
    return fallback;
}

}  // namespace

std::string LauncherFolder() {
    try {
        return ExecutableFolder();
    } catch (const std::system_error& error) {
        throw PlatformError(CannotFindProgramFolderText(ErrnoText(error.code().value())));
    }
}

std::int32_t LaunchCommandLine(const std::string& commandLine, int windowStyle) {
    // The window style is Windows' request for how a program's first window
    // appears. Linux has no way to hand that to an arbitrary program (window
    // placement is the window manager's), so it is accepted and not used.
    (void)windowStyle;
    return SpawnProcess(PlanLaunch(commandLine, ProgramSearchPath()));
}

std::string EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : std::string();
}

bool NormalFileExists(const std::string& path) {
    const std::string posixPath = ToPosixPath(path);
    const std::string_view name = FileNamePart(posixPath);
    if (name.empty() || name.front() == '.') return false;

    struct stat info {};
    if (::stat(posixPath.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG) return false;
        throw PlatformError(CannotLookUpText(posixPath, ErrnoText(errno)));
    }
    return S_ISREG(info.st_mode);
}

}  // namespace zuk
