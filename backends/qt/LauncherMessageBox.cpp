#include "backends/qt/LauncherMessageBox.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLayout>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QString>

#include <memory>
#include <optional>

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
        setWindowTitle(QString::fromUtf8(kApplicationTitle));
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

    // The message box works out its size in its show event, and only while
    // it is visible: the text is laid out again at each width it tries, and
    // that pass was most of what showing the box took. Here the pass is done
    // while the box stays off the screen, and the box's showing keeps its
    // outcome while nothing it depends on has changed since. Not while
    // assistive technology listens: the pass tells it of the box as a
    // showing does.
    bool SizeAhead() {
        if (QAccessible::isActive()) return false;
        setAttribute(Qt::WA_DontShowOnScreen, true);
        show();
        hide();
        setAttribute(Qt::WA_DontShowOnScreen, false);
        sizedAhead_ = Inputs();
        return true;
    }

protected:
    void showEvent(QShowEvent* event) override {
        const bool sized = sizedAhead_ && *sizedAhead_ == Inputs();
        sizedAhead_.reset();
        if (!sized || testAttribute(Qt::WA_DontShowOnScreen)) {
            QMessageBox::showEvent(event);
            return;
        }
        // What the message box's own show event does besides working out the
        // size: it lays the box out, drops the layout requests that showing
        // its parts has posted (each would redo the whole pass), announces
        // the box, and lets the dialog place itself over its owner.
        if (QLayout* boxLayout = layout()) boxLayout->activate();
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        QAccessibleEvent shown(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&shown);
        QDialog::showEvent(event);
    }

    // Whatever else changes the box's parts while it waits forgets the size
    // worked out ahead, so that the layout requests dropped above are only
    // those of the showing itself.
    void changeEvent(QEvent* event) override {
        switch (event->type()) {
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::LanguageChange:
            case QEvent::LayoutDirectionChange:
                sizedAhead_.reset();
                break;
            default:
                break;
        }
        QMessageBox::changeEvent(event);
    }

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
    // What the message box's sizing pass reads besides its parts: the text,
    // the application's font for it (a hidden box hears of a new one only
    // once shown), and the room on its screen.
    struct SizingInputs {
        QString text;
        QFont font;
        const QScreen* screen;
        QRect room;
        qreal dotsPerInch;
        bool operator==(const SizingInputs&) const = default;
    };

    SizingInputs Inputs() const {
        const QScreen* on = screen();
        return {text(), QApplication::font(this), on, on ? on->availableGeometry() : QRect(),
                on ? on->logicalDotsPerInch() : 0};
    }

    bool dismissable_;
    std::optional<SizingInputs> sizedAhead_;  // empty: not sized ahead, or that size already used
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
    // Setting a text undoes the line breaking that a box sized ahead has
    // chosen for it, so a box readied for this very text keeps its own.
    const QString shown = DisplayText(text);
    if (box->text() != shown) box->setText(shown);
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
    // box and its buttons, and the size that its contents ask for. The
    // polish requests that making them has posted go first: a button
    // answers its request by asking the box to lay itself out again, which
    // once the box is shown means the whole sizing pass again.
    for (QWidget* part : spare.box->findChildren<QWidget*>())
        QCoreApplication::sendPostedEvents(part, QEvent::PolishRequest);
    QCoreApplication::sendPostedEvents(spare.box, QEvent::PolishRequest);
    spare.box->ensurePolished();
    if (QLayout* layout = spare.box->layout()) layout->activate();
    // A box given a size before it is shown keeps it, up to the message
    // box's own pass when it shows.
    if (BenchSwitch("ZUK_BENCH_NO_SIZE_AHEAD") || !spare.box->SizeAhead()) spare.box->adjustSize();
    return false;
}

}  // namespace zuk
