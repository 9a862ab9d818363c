#include "backends/qt/OwnQtPluginsOnly.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include "core/interfaces/Platform.h"
#include "backends/posix/PosixSystem.h"

namespace zuk {

namespace {

// Qt reads qt.conf from the folder of the running program, as
// QCoreApplication::applicationDirPath names it: the target of /proc/self/exe.
bool RunsWithOwnQt() {
    try {
        return NormalFileExists(LauncherFolder() + "/qt.conf");
    } catch (const PlatformError&) {
        return false;
    }
}

}  // namespace

OwnQtPluginsOnly::OwnQtPluginsOnly() : ownQt_(RunsWithOwnQt()) {
    if (!ownQt_) return;
    for (const char* name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"}) aside_.Unset(name);
}

void OwnQtPluginsOnly::Settle() {
    if (ownQt_) QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    aside_.GiveBack();
}

}  // namespace zuk
