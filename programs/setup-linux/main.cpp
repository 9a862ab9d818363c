// Setup on Linux: the launcher window over the POSIX and Qt platform parts.
// The program takes no argument of its own; Qt's options are left to Qt.
#include <QApplication>
#include <QSettings>
#include <QString>

#include "core/menu/BuiltInMenu.h"
#include "core/window/Form1.h"
#include "core/interfaces/Platform.h"
#include "backends/qt/FatalErrorReport.h"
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

    // A menu that the program cannot read is a fault of its build: said, and
    // the end, as for any error that ends the launcher.
    const zuk::Menu* read = nullptr;
    try {
        read = &zuk::BuiltInMenu();
    } catch (const zuk::MenuError& error) {
        zuk::ReportFatalError(nullptr, error.what());
        return zuk::kFailureExitStatus;
    }
    const zuk::Menu& menu = *read;
    zuk::QtForm1Window window(menu);
    zuk::QtPlatform platform(&window, ZUK_FOLDERS_BELOW_MEDIUM);
    // The folder dialog and the wait for the unzip tool come only with an
    // unpacking, whose question follows: the box of the unpacking button
    // that is at work (the disabled one) is readied while the launcher waits
    // on the user or the tool.
    const zuk::IdleWork readyQuestion = [&window, &menu] {
        for (const zuk::ControlLayout& control : menu.controls) {
            const zuk::ButtonAction& action = menu.Action(control.id);
            if (action.kind == zuk::ButtonAction::Kind::Unpack && !window.Control(control.id)->isEnabled())
                return zuk::PrepareLauncherMessage(&window, action.unpack.question, zuk::kMbYesNo);
        }
        return false;
    };
    zuk::QtProcessOps processes(readyQuestion);
    zuk::QtShellOps shell(&window, readyQuestion);
    zuk::Form1 form(menu, window, platform, shell, processes);
    window.Attach(form);

    window.ShowAtStart();
    return QApplication::exec();
}
