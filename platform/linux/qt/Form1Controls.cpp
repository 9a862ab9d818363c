#include "platform/linux/qt/Form1Controls.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QString>

#include <memory>
#include <optional>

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
// into an Alt access key.
QString LiteralCaption(std::string_view caption) {
    QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

void Place(QWidget* widget, const ControlLayout& control) {
    const PixelRect r = PixelGeometry(control);
    widget->setGeometry(r.left, r.top, r.width, r.height);
}

// The size of a binary PPM picture and where its rows start.
struct PpmHeader {
    int width = 0;
    int height = 0;
    qsizetype rowsAt = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// "P6", then width, height and largest sample as decimal text, each after
// white space or comments ('#' to the end of the line), then one white-space
// character before the rows. Only 8-bit samples are taken.
std::optional<PpmHeader> ReadPpmHeader(QByteArrayView ppm) {
    constexpr int kLargestNumber = 1 << 14;
    if (!ppm.startsWith("P6")) return std::nullopt;
    qsizetype at = 2;
    const auto number = [&]() -> std::optional<int> {
        if (at >= ppm.size() || !IsSpace(ppm[at])) return std::nullopt;
        while (at < ppm.size() && (IsSpace(ppm[at]) || ppm[at] == '#')) {
            if (ppm[at] != '#') {
                ++at;
                continue;
            }
            while (at < ppm.size() && ppm[at] != '\n') ++at;
        }
        const qsizetype first = at;
        int value = 0;
        for (; at < ppm.size() && ppm[at] >= '0' && ppm[at] <= '9'; ++at) {
            value = value * 10 + (ppm[at] - '0');
            if (value > kLargestNumber) return std::nullopt;
        }
        if (at == first) return std::nullopt;
        return value;
    };
    const std::optional<int> width = number();
    const std::optional<int> height = number();
    const std::optional<int> largest = number();
    if (!width || !height || !largest || *width == 0 || *height == 0 || *largest != 255) return std::nullopt;
    if (at >= ppm.size() || !IsSpace(ppm[at])) return std::nullopt;
    const PpmHeader header{*width, *height, at + 1};
    if (qsizetype{3} * header.width * header.height > ppm.size() - header.rowsAt) return std::nullopt;
    return header;
}

// The rows are read where they lie: an uncompressed resource stays in the
// executable's mapped image, so nothing is decoded or copied before the one
// conversion to the window system's pixel format. The image owns the byte
// array that it reads from, however the resource was stored.
QPixmap BackgroundPicture() {
    auto ppm = std::make_unique<QByteArray>(QResource(QString::fromLatin1(kBackgroundResource)).uncompressedData());
    const std::optional<PpmHeader> header = ReadPpmHeader(*ppm);
    if (!header) return {};
    const auto* rows = reinterpret_cast<const uchar*>(ppm->constData()) + header->rowsAt;
    const QImage image(
        rows, header->width, header->height, qsizetype{3} * header->width, QImage::Format_RGB888,
        [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, ppm.release());
    return QPixmap::fromImage(image);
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
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setMidLineWidth(0);
    picture->setMargin(0);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(BackgroundPicture());
    picture->setBackgroundRole(QPalette::Base);
    picture->setForegroundRole(QPalette::WindowText);
    picture->setAutoFillBackground(true);
    picture->setFocusPolicy(Qt::StrongFocus);
    picture->setTextInteractionFlags(Qt::NoTextInteraction);
    Place(picture, control);
    return picture;
}

}  // namespace zuk
