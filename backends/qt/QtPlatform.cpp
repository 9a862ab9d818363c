#include "backends/qt/QtPlatform.h"

#include "libs/posix/ProgramFolder.h"
#include "backends/posix/PosixSystem.h"
#include "backends/qt/LauncherMessageBox.h"

namespace zuk {

// The medium's root: the one named at the start, else the running program's
// folder, or the folder that many levels above it for the launcher built for
// the desktop's Qt.
std::string QtPlatform::ApplicationFolder() {
    if (!mediumRoot_.empty()) return mediumRoot_;
    std::string folder = LauncherFolder();
    for (int level = 0; level < foldersBelowMedium_; ++level) folder = ParentFolder(folder);
    return folder;
}

std::int32_t QtPlatform::LaunchProgram(const std::string& commandLine, int windowStyle) {
    return LaunchCommandLine(commandLine, windowStyle);
}

std::string QtPlatform::GetEnvironmentValue(const std::string& name) { return EnvironmentValue(name); }

bool QtPlatform::FileExists(const std::string& path) { return NormalFileExists(path); }

int QtPlatform::ShowMessage(const std::string& text, int style) { return ShowLauncherMessage(owner_, text, style); }

}  // namespace zuk
