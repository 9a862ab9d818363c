// Stands in for KDE's kdialog where it is not installed: takes its command
// line for a message box (--title TITLE, then --msgbox TEXT or --error TEXT)
// and shows TEXT as kdialog's box does, in a Qt label that decides by itself
// whether the text is rich text or plain (Qt::AutoText). What the label shows
// (for rich text: the document that Qt makes of it, as plain text) goes to
// the file that ZUK_KDIALOG_SHOWN names, since the accessibility bus gives a
// rich-text label's source rather than what it shows.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--title") == 0) {
            title = QString::fromLocal8Bit(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--msgbox") == 0 || std::strcmp(argv[i], "--error") == 0) {
            icon = argv[i][2] == 'e' ? QMessageBox::Critical : QMessageBox::Information;
            text = QString::fromLocal8Bit(argv[i + 1]);
        } else {
            std::fprintf(stderr, "kdialog stand-in: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (icon == QMessageBox::NoIcon) {
        std::fputs("kdialog stand-in: no --msgbox or --error\n", stderr);
        return 2;
    }
    QString shown = text;
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        shown = document.toPlainText();
    }
    QFile record(qEnvironmentVariable("ZUK_KDIALOG_SHOWN"));
    if (!record.open(QIODevice::WriteOnly) || record.write(shown.toUtf8()) < 0) {
        std::fputs("kdialog stand-in: cannot write ZUK_KDIALOG_SHOWN\n", stderr);
        return 3;
    }
    record.close();
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::AutoText);
    return box.exec() == QMessageBox::Ok ? 0 : 1;
}
