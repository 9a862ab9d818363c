// Setup on Linux: the launcher window over the POSIX and Qt platform parts.
// The program takes no argument of its own; Qt's options are left to Qt.
#include <QApplication>
#include <QSettings>
#include <QString>

#include "core/actions/UnpackAction.h"
#include "core/window/Form1.h"
#include "core/interfaces/Platform.h"
#include "backends/qt/LauncherMessageBox.h"
#include "backends/qt/OwnQtPluginsOnly.h"
#include "backends/qt/QtForm1Window.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtPlatformOrder.h"
#include "backends/qt/QtProcessOps.h"
#include "backends/qt/QtShellOps.h"
#include "backends/qt/ToolkitTranslations.h"

// How far below the medium's root this build of Setup lies: 0 for Setup at
// the root, which runs on the medium's Qt; the build for the desktop's own Qt
// says where it lies (programs/setup-linux/CMakeLists.txt).
#ifndef ZUK_FOLDERS_BELOW_MEDIUM
#define ZUK_FOLDERS_BELOW_MEDIUM 0
#endif

int main(int argc, char* argv[]) {
    zuk::OwnQtPluginsOnly ownPlugins;
    zuk::QtPlatformFallback platforms;
    QApplication app(argc, argv);
    platforms.GiveBack();
    ownPlugins.Settle();
    // Qt's file dialog keeps a history in the user's settings; the launcher
    // reads and writes none, so the user scope points where no file can be.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    zuk::LoadToolkitTranslations(app);

    zuk::QtForm1Window window;
    zuk::QtPlatform platform(&window, ZUK_FOLDERS_BELOW_MEDIUM);
    // The folder dialog and the wait for the unzip tool come only with the
    // unpacking, whose question follows: its box is readied while the
    // launcher waits on the user or the tool.
    const zuk::IdleWork readyQuestion = [&window] {
        return zuk::PrepareLauncherMessage(&window, zuk::kStartQuestion, zuk::kMbYesNo);
    };
    zuk::QtProcessOps processes(readyQuestion);
    zuk::QtShellOps shell(&window, readyQuestion);
    zuk::Form1 form(window, platform, shell, processes);
    window.Attach(form);

    window.ShowAtStart();
    return QApplication::exec();
}
