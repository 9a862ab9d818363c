// Setup on Linux: the launcher window over the POSIX and Qt platform parts.
// Its one option of its own, "--medium ROOT" given first, names the medium's
// root for a copy of Setup that runs away from the medium: autorun.sh runs
// the one it unpacks from the medium's start pack (lib/start.tar.xz) that
// way. Qt's options are left to Qt.
#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <cstring>
#include <string>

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

namespace {

// "--medium ROOT" taken off the front of the arguments; the rest are Qt's.
std::string TakeMediumRoot(int& argc, char* argv[]) {
    if (argc < 3 || std::strcmp(argv[1], "--medium") != 0) return {};
    std::string root = argv[2];
    for (int i = 3; i <= argc; ++i) argv[i - 2] = argv[i];
    argc -= 2;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mediumRoot = TakeMediumRoot(argc, argv);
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
    const QFileInfo root(QString::fromStdString(mediumRoot));
    if (!mediumRoot.empty() && (!root.isAbsolute() || !root.isDir())) {
        zuk::ReportFatalError(nullptr, "--medium: a pasta da mídia não existe: " + mediumRoot);
        return zuk::kFailureExitStatus;
    }
    const zuk::Menu& menu = *read;
    zuk::QtForm1Window window(menu);
    zuk::QtPlatform platform(&window, ZUK_FOLDERS_BELOW_MEDIUM, mediumRoot);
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
