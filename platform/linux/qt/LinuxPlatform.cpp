/*
 * Implements the platform interface by passing each call on unchanged: files, environment and
 * program start go to the POSIX functions, messages to the Qt box with owner_ as parent. Errors
 * thrown there reach the caller.
 */
#include "platform/linux/qt/LinuxPlatform.h"

#include "platform/linux/posix/PosixSystem.h"
#include "platform/linux/qt/LauncherMessageBox.h"

namespace zuk {

std::string LinuxPlatform::ApplicationFolder() { return ExecutableFolder(); }

std::int32_t LinuxPlatform::LaunchProgram(const std::string& commandLine, int windowStyle) {
    return LaunchCommandLine(commandLine, windowStyle);
}

std::string LinuxPlatform::GetEnvironmentValue(const std::string& name) { return EnvironmentValue(name); }

bool LinuxPlatform::FileExists(const std::string& path) { return NormalFileExists(path); }

int LinuxPlatform::ShowMessage(const std::string& text, int style) { return ShowLauncherMessage(owner_, text, style); }

}  // namespace zuk
