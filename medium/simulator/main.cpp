// Stand-in for the simulator that the medium carries in Simulador/bin/ZUK.zip.
// It only has to prove the unpacking worked: Setup starts it from the
// unpacked folder, and a window of its own shows that it runs.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Simulador ZUK"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Simulador ZUK\n\nVersão de demonstração: o simulador foi "
                                            "descompactado e iniciado com sucesso."),
                             &window);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    window.resize(420, 200);
    window.show();

    return app.exec();
}
