/*
 * Forwards each platform call, arguments and result unchanged, to a free function of the POSIX or
 * message box code; the only state of its own is the owner widget that message boxes are given.
 */
#include "backends/qt/QtPlatform.h"

#include "backends/posix/PosixSystem.h"
#include "backends/qt/LauncherMessageBox.h"

namespace zuk {

std::string QtPlatform::ApplicationFolder() { return LauncherFolder(); }

std::int32_t QtPlatform::LaunchProgram(const std::string& commandLine, int windowStyle) {
    return LaunchCommandLine(commandLine, windowStyle);
}

std::string QtPlatform::GetEnvironmentValue(const std::string& name) { return EnvironmentValue(name); }

bool QtPlatform::FileExists(const std::string& path) { return NormalFileExists(path); }

int QtPlatform::ShowMessage(const std::string& text, int style) { return ShowLauncherMessage(owner_, text, style); }

}  // namespace zuk
