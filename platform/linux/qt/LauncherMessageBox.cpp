/*
 * Shows a modal message box for a numeric Windows style and returns the numeric answer.
 * DecodeMessageStyle turns the style into buttons, icon, default and escape button; AnswerCode
 * turns the clicked button back into a number. A style it rejects throws before a box is created.
 */
#include "platform/linux/qt/LauncherMessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QString>

#include "platform/Platform.h"
#include "platform/linux/qt/MessageStyle.h"

namespace zuk {

namespace {

// QMessageBox makes No the escape button of a Yes/No box by itself; a Windows
// box without Cancel cannot be dismissed that way, so neither can this one.
class AnswerOnlyMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissable = true;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Covers the Escape key; closeEvent below covers the window's close button and the
        // desktop's close requests.
        if (!dismissable && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        if (!dismissable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

QString DisplayText(const std::string& text) {
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Pairs must go first: otherwise "a\r\nb" would turn into "a\n\nb", with a blank line between.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

int ShowLauncherMessage(QWidget* owner, const std::string& text, int style) {
    const MessageBoxLayout layout = DecodeMessageStyle(style);

    AnswerOnlyMessageBox box(owner);
    box.setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // Keeps text that looks like HTML from being shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
    box.setIcon(layout.icon);
    for (const auto button : layout.buttons) box.addButton(button);
    box.setDefaultButton(layout.defaultButton);
    // NoButton marks the sets without a Cancel or a lone OK: Abort/Retry/Ignore and Yes/No.
    if (layout.escapeButton != QMessageBox::NoButton) {
        box.setEscapeButton(layout.escapeButton);
    } else {
        box.dismissable = false;
        // CustomizeWindowHint switches off the default title bar hints, so the title has to be
        // asked for again.
        box.setWindowFlags((box.windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint);
    }

    box.exec();
    return AnswerCode(box.standardButton(box.clickedButton()));
}

}  // namespace zuk
