// Setup on Linux: the launcher window over the POSIX and Qt platform parts.
// The program takes no argument of its own; Qt's options are left to Qt.
#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QString>

#include "app/Form1.h"
#include "platform/linux/qt/ApplicationIcon.h"
#include "platform/linux/qt/EventLoopProcessOps.h"
#include "platform/linux/qt/Form1Controls.h"
#include "platform/linux/qt/LinuxPlatform.h"
#include "platform/linux/qt/QtForm1Window.h"
#include "platform/linux/qt/QtShellOps.h"
#include "platform/linux/qt/ToolkitTranslations.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt's file dialog keeps a history in the user's settings; the launcher
    // reads and writes none, so the user scope points where no file can be.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QApplication::setWindowIcon(zuk::ApplicationIcon());
    zuk::LoadToolkitTranslations(app);

    zuk::Form1Window window;
    zuk::LinuxPlatform platform(&window);
    zuk::EventLoopProcessOps processes;
    zuk::QtShellOps shell(&window);
    zuk::Form1 form(window, platform, shell, processes);
    window.Attach(form);

    window.ShowAtStart();
    return QApplication::exec();
}
