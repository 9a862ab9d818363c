#include "backends/qt/Form1Controls.h"

#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QTransform>
#include <QString>

#include <algorithm>
#include <utility>

#include "backends/qt/BitmapInPlace.h"

namespace zuk {

namespace {

class EnterClickButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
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
// into an Alt access key. The button's own access key, where the menu gives
// one, is marked at its first place in the caption.
QString ButtonCaption(const ControlLayout& control) {
    QString text = QString::fromStdString(control.caption);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!control.accessKey.empty()) {
        const QString key = QString::fromStdString(control.accessKey);
        const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
        if (at >= 0) text.insert(at, QLatin1Char('&'));
    }
    return text;
}

void Place(QWidget* widget, const ControlLayout& control) {
    const PixelRect r = PixelGeometry(control);
    widget->setGeometry(r.left, r.top, r.width, r.height);
}

// The picture's pixels stay where they lie in the executable's image, one
// byte each: no decoded copy of them is made, and no pixmap, which would hold
// them again at four bytes a pixel.
QImage BackgroundPicture() {
    const QResource resource(QString::fromLatin1(kBackgroundResource));
    if (resource.compressionAlgorithm() != QResource::NoCompression) return {};
    return BitmapInPlace(resource.data(), resource.size());
}

// A plain frame with the picture inside it, from its top left corner, cut
// at the frame.
class PictureControl : public QFrame {
    static constexpr int kRowsAtOnce = 16;

public:
    PictureControl(QWidget* parent, QImage picture) : QFrame(parent), picture_(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect inside = contentsRect();
        const QRect shown = inside.intersected(QRect(inside.topLeft(), picture_.size()));
        // On a scaled screen the picture is resampled smoothly, as a pixmap in
        // a label would be, and in one piece: each pixel drawn takes in its
        // neighbours, which a band would cut off.
        if (painter.deviceTransform().type() > QTransform::TxTranslate) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(shown.topLeft(), picture_, QRect(QPoint(0, 0), shown.size()));
            return;
        }
        // Given the whole picture at once, Qt spreads the conversion of its
        // rows over helper threads that it starts for the purpose, whose
        // stacks and heaps would outweigh the picture itself. A band of a
        // few rows at a time is filled on this thread, as quickly.
        for (int top = 0; top < shown.height(); top += kRowsAtOnce) {
            const int rows = std::min(kRowsAtOnce, shown.height() - top);
            painter.drawImage(shown.topLeft() + QPoint(0, top), picture_, QRect(0, top, shown.width(), rows));
        }
    }

private:
    const QImage picture_;
};

}  // namespace

PixelRect PixelGeometry(const ControlLayout& control) {
    return {TwipsToPixels(control.left), TwipsToPixels(control.top), TwipsToPixels(control.width),
            TwipsToPixels(control.height)};
}

QPushButton* CreatePushButton(QWidget* parent, const ControlLayout& control) {
    auto* button = new EnterClickButton(ButtonCaption(control), parent);
    button->setObjectName(QString::fromStdString(control.name));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    Place(button, control);
    return button;
}

QFrame* CreatePictureControl(QWidget* parent, const ControlLayout& control) {
    auto* picture = new PictureControl(parent, BackgroundPicture());
    picture->setObjectName(QString::fromStdString(control.name));
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setMidLineWidth(0);
    picture->setBackgroundRole(QPalette::Base);
    picture->setForegroundRole(QPalette::WindowText);
    picture->setAutoFillBackground(true);
    picture->setFocusPolicy(Qt::StrongFocus);
    Place(picture, control);
    return picture;
}

}  // namespace zuk
