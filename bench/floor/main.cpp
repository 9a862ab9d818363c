// The toolkit's floor: the least a Qt Widgets program pays to show a window of
// the launcher's size with its seven buttons. No picture, no icon, no actions;
// only what Setup cannot do without, so the difference is Setup's own cost.
//
// Given a program as its argument, every button starts that program the
// plainest way there is: the floor of a click that starts a program.
#include <signal.h>
#include <spawn.h>

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "core/window/Form1Layout.h"

extern char** environ;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Start(std::string program) {
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    ::posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const std::string program = arguments.size() > 1 ? arguments[1].toStdString() : std::string();
    if (!program.empty()) ::signal(SIGCHLD, SIG_IGN);  // the started programs reap themselves

    QWidget window;
    window.setWindowTitle(Text(zuk::kForm1.caption));
    window.setFixedSize(zuk::TwipsToPixels(zuk::kForm1.clientWidth), zuk::TwipsToPixels(zuk::kForm1.clientHeight));

    for (const zuk::ControlLayout& control : zuk::kControls) {
        if (control.kind != zuk::ControlKind::PushButton) continue;
        auto* button = new QPushButton(Text(control.caption), &window);
        button->setGeometry(zuk::TwipsToPixels(control.left), zuk::TwipsToPixels(control.top),
                            zuk::TwipsToPixels(control.width), zuk::TwipsToPixels(control.height));
        if (!program.empty()) QObject::connect(button, &QPushButton::clicked, [program] { Start(program); });
    }

    window.show();
    return QApplication::exec();
}
