/*
 * Keeps a program that has a qt.conf beside it from loading plugins of another Qt. The constructor
 * takes two plugin path variables out of the environment; Settle fixes the library paths, then
 * puts the variables back. Without qt.conf nothing is changed.
 */
#include "platform/linux/qt/OwnQtPluginsOnly.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include <cstdlib>

#include "platform/Platform.h"
#include "platform/linux/posix/PosixSystem.h"

namespace zuk {

namespace {

// Qt reads qt.conf from the folder of the running program, as
// QCoreApplication::applicationDirPath names it: the target of /proc/self/exe.
bool RunsWithOwnQt() {
    try {
        return NormalFileExists(ExecutableFolder() + "/qt.conf");
    } catch (const PlatformError&) {
        return false;
    }
}

}  // namespace

OwnQtPluginsOnly::OwnQtPluginsOnly() : ownQt_(RunsWithOwnQt()) {
    if (!ownQt_) return;
    for (const char* name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) continue;
        // The value is copied first, as getenv's pointer may not survive unsetenv.
        setAside_.emplace_back(name, std::string(value));
        ::unsetenv(name);
    }
}

OwnQtPluginsOnly::~OwnQtPluginsOnly() { GiveBack(); }

void OwnQtPluginsOnly::Settle() {
    if (ownQt_) QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    GiveBack();
}

// Clearing the list makes the destructor's call after Settle do nothing.
void OwnQtPluginsOnly::GiveBack() {
    for (const auto& [name, value] : setAside_) ::setenv(name.c_str(), value.c_str(), 1);
    setAside_.clear();
}

}  // namespace zuk
