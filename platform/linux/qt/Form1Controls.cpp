/*
 * Builds the main window's buttons and picture from rows of the layout table. Both creators
 * convert the row's twips through PixelGeometry and hand the new widget to its parent, which
 * deletes it. The picture's pixels come from the embedded resource through ReadBuiltInFormat.
 */
#include "platform/linux/qt/Form1Controls.h"

#include <QByteArray>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QString>

#include "platform/linux/qt/BuiltInImageReader.h"

namespace zuk {

namespace {

class EnterClickButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The keypad's Enter carries KeypadModifier, so that bit is masked out before the test. Enter
    // with Ctrl, Shift or Alt is not a click and goes to the base class with the other keys.
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Captions are shown literally: an '&' would otherwise turn the next letter
// into an Alt access key.
QString LiteralCaption(std::string_view caption) {
    // The length is passed because a string_view need not end in a null character.
    QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    // "A&B" becomes "A&&B", which Qt draws as "A&B".
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

void Place(QWidget* widget, const ControlLayout& control) {
    const PixelRect r = PixelGeometry(control);
    widget->setGeometry(r.left, r.top, r.width, r.height);
}

// Uncompressed resource data is read where it lies in the executable's image.
QPixmap BackgroundPicture() {
    const QByteArray ppm = QResource(QString::fromLatin1(kBackgroundResource)).uncompressedData();
    return QPixmap::fromImage(ReadBuiltInFormat(ppm, "PPM"));
}

}  // namespace

PixelRect PixelGeometry(const ControlLayout& control) {
    return {TwipsToPixels(control.left), TwipsToPixels(control.top), TwipsToPixels(control.width),
            TwipsToPixels(control.height)};
}

QPushButton* CreatePushButton(QWidget* parent, const ControlLayout& control) {
    auto* button = new EnterClickButton(LiteralCaption(control.caption), parent);
    button->setObjectName(QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    Place(button, control);
    return button;
}

QLabel* CreatePictureControl(QWidget* parent, const ControlLayout& control) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())));
    // Box with Plain draws the frame as one solid line in the foreground role, set to WindowText
    // below.
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setMidLineWidth(0);
    picture->setMargin(0);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // If the picture cannot be decoded this is a null pixmap, and the control shows just its
    // border and background.
    picture->setPixmap(BackgroundPicture());
    picture->setBackgroundRole(QPalette::Base);
    picture->setForegroundRole(QPalette::WindowText);
    // Fills with the Base colour whatever area the picture leaves uncovered.
    picture->setAutoFillBackground(true);
    picture->setFocusPolicy(Qt::StrongFocus);
    picture->setTextInteractionFlags(Qt::NoTextInteraction);
    Place(picture, control);
    return picture;
}

}  // namespace zuk
