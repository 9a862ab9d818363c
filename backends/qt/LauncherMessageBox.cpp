#include "backends/qt/LauncherMessageBox.h"

#include "core/menu/BuiltInMenu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLayout>
#include <QPointer>
#include <QString>

#include <memory>

#include "core/interfaces/BenchSwitch.h"
#include "core/interfaces/Platform.h"
#include "backends/qt/MessageStyle.h"

namespace zuk {

namespace {

// QMessageBox makes No the escape button of a Yes/No box by itself; a Windows
// box without Cancel cannot be dismissed that way, so neither can this one.
class AnswerOnlyMessageBox : public QMessageBox {
public:
    AnswerOnlyMessageBox(QWidget* owner, bool dismissable) : QMessageBox(owner), dismissable_(dismissable) {
        setWindowTitle(QString::fromStdString(ApplicationTitle()));
        setTextFormat(Qt::PlainText);
        if (!dismissable_)
            setWindowFlags((windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint);
    }

    bool Dismissable() const { return dismissable_; }

    // The window on the screen, made while the box stays hidden. Not through
    // winId(): that makes a widget native, and with it every other child of
    // its owner, the launcher's buttons and picture.
    void CreateWindow() { create(); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!dismissable_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        if (!dismissable_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool dismissable_;
};

std::unique_ptr<AnswerOnlyMessageBox> MakeBox(QWidget* owner, int style) {
    const MessageBoxLayout layout = DecodeMessageStyle(style);
    auto box = std::make_unique<AnswerOnlyMessageBox>(owner, layout.escapeButton != QMessageBox::NoButton);
    box->setIcon(layout.icon);
    for (const auto button : layout.buttons) box->addButton(button);
    box->setDefaultButton(layout.defaultButton);
    if (layout.escapeButton != QMessageBox::NoButton) box->setEscapeButton(layout.escapeButton);
    return box;
}

// A box made ahead of need, its window created and laid out but not shown.
// Building a box and creating its window take milliseconds, better spent
// while the launcher has nothing else to do than between the end of the
// unpacking and its question. The owner window holds it, so it ends with the
// owner if it is never shown.
struct Spare {
    QPointer<AnswerOnlyMessageBox> box;
    int style = 0;

    bool Serves(QWidget* owner, int wanted) const {
        return box != nullptr && box->parentWidget() == owner && style == wanted;
    }
};

Spare& SpareBox() {
    static Spare spare;
    return spare;
}

std::unique_ptr<AnswerOnlyMessageBox> TakeOrMakeBox(QWidget* owner, int style) {
    Spare& spare = SpareBox();
    if (spare.Serves(owner, style)) {
        std::unique_ptr<AnswerOnlyMessageBox> taken(spare.box.data());
        spare.box.clear();
        return taken;
    }
    return MakeBox(owner, style);
}

QString DisplayText(const std::string& text) {
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

int ShowLauncherMessage(QWidget* owner, const std::string& text, int style) {
    const std::unique_ptr<AnswerOnlyMessageBox> box = TakeOrMakeBox(owner, style);
    box->setText(DisplayText(text));
    box->exec();
    return AnswerCode(box->standardButton(box->clickedButton()));
}

bool PrepareLauncherMessage(QWidget* owner, const std::string& text, int style) {
    if (BenchSwitch("ZUK_BENCH_NO_READIED_BOX")) return false;
    Spare& spare = SpareBox();
    if (spare.Serves(owner, style)) return false;
    delete spare.box.data();
    spare.box = MakeBox(owner, style).release();
    spare.style = style;
    spare.box->setText(DisplayText(text));
    spare.box->CreateWindow();
    // What showing it would do first, done now: the style's polish of the
    // box and its buttons, and the size that its contents ask for. A box
    // given its size before it is shown keeps it.
    spare.box->ensurePolished();
    if (QLayout* layout = spare.box->layout()) layout->activate();
    spare.box->adjustSize();
    return false;
}

}  // namespace zuk
