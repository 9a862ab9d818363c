// The toolkit's floor: the least a Qt Widgets program pays to show a window of
// the launcher's size with its seven buttons. No picture, no icon, no actions;
// only what Setup cannot do without, so the difference is Setup's own cost.
//
// Given a program as its argument, every button starts that program the
// plainest way there is: the floor of a click that starts a program.
//
// Given --unpack UNZIP ARCHIVE, the unpacking button does what the launcher
// does the plainest way: the toolkit's own folder dialog, the tool started
// and waited for, and the toolkit's own question box.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cerrno>
#include <string>

#include "core/menu/BuiltInMenu.h"
#include "core/interfaces/Platform.h"
#include "core/window/Form1Layout.h"

extern char** environ;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Start(std::string program) {
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    ::posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ);
}

void UnpackThenAsk(QWidget& window, std::string unzip, std::string archive) {
    const zuk::UnpackLaunch& unpack = zuk::BuiltInMenu().Action(zuk::BuiltInMenu().Named("cmdsimvec")).unpack;
    QFileDialog dialog(&window, Text(unpack.prompt));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted) return;
    std::string target = dialog.selectedFiles().value(0).toStdString() + "/" + unpack.folderName;
    std::string into = "-d";
    char* argv[] = {unzip.data(), archive.data(), into.data(), target.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) == 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    QMessageBox::question(&window, Text(zuk::BuiltInMenu().caption), Text(unpack.question));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const bool unpacks = arguments.size() == 4 && arguments[1] == "--unpack";
    const std::string program = arguments.size() > 1 && !unpacks ? arguments[1].toStdString() : std::string();
    if (!program.empty()) ::signal(SIGCHLD, SIG_IGN);  // the started programs reap themselves

    QWidget window;
    const zuk::Menu& menu = zuk::BuiltInMenu();
    window.setWindowTitle(Text(menu.title));
    window.setFixedSize(zuk::TwipsToPixels(menu.clientWidth), zuk::TwipsToPixels(menu.clientHeight));

    for (const zuk::ControlLayout& control : menu.controls) {
        if (control.kind != zuk::ControlKind::PushButton) continue;
        auto* button = new QPushButton(Text(control.caption), &window);
        button->setGeometry(zuk::TwipsToPixels(control.left), zuk::TwipsToPixels(control.top),
                            zuk::TwipsToPixels(control.width), zuk::TwipsToPixels(control.height));
        if (!program.empty()) QObject::connect(button, &QPushButton::clicked, [program] { Start(program); });
        if (unpacks && control.name == "cmdsimvec") {
            QObject::connect(button, &QPushButton::clicked, [&window, &arguments] {
                UnpackThenAsk(window, arguments[2].toStdString(), arguments[3].toStdString());
            });
        }
    }

    window.show();
    return QApplication::exec();
}
