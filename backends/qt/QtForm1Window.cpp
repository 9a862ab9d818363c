#include "backends/qt/QtForm1Window.h"

#include <exception>

#include <QGuiApplication>
#include <QFrame>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "core/window/Form1.h"
#include "core/interfaces/LauncherTexts.h"
#include "backends/qt/ApplicationIcon.h"
#include "backends/qt/Form1Controls.h"

namespace zuk {

namespace {

// CustomizeWindowHint drops the default decorations, so the frame has only the title and the close
// button named here, with nothing to minimise or maximise by.
constexpr Qt::WindowFlags kFixedFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

QtForm1Window::QtForm1Window(const Menu& menu, QWidget* parent) : QWidget(parent, kFixedFrame), menu_(menu) {
    setWindowTitle(QString::fromStdString(menu_.title));
    // Decoded once, here: the dialogs and message boxes over the window take
    // their icon from it.
    setWindowIcon(ApplicationIcon());
    setFixedSize(TwipsToPixels(menu_.clientWidth), TwipsToPixels(menu_.clientHeight));

    controls_.resize(menu_.controls.size());
    for (const ControlLayout& control : menu_.controls) {
        QWidget* widget = nullptr;
        if (control.kind == ControlKind::PushButton) {
            QPushButton* button = CreatePushButton(this, control);
            const ControlId id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { OnClick(id); });
            widget = button;
        } else {
            widget = CreatePictureControl(this, control);
        }
        controls_[static_cast<std::size_t>(control.id)] = widget;
    }

    // Raising from the back to the front leaves the children in stacking order.
    for (auto it = menu_.stacking.rbegin(); it != menu_.stacking.rend(); ++it) Control(*it)->raise();

    // Qt's own chain is kept in the same order for anything that walks it
    // (accessibility); Tab itself is handled in focusNextPrevChild.
    const auto order = FocusOrder(menu_);
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(Control(order[i]), Control(order[i + 1]));
    Control(order.front())->setFocus(Qt::OtherFocusReason);
}

void QtForm1Window::ShowAtStart() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    setWindowState(Qt::WindowNoState);
    show();
    raise();
    activateWindow();
    Control(FocusOrder(menu_).front())->setFocus(Qt::ActiveWindowFocusReason);
}

std::optional<ControlId> QtForm1Window::ControlOf(const QWidget* widget) const {
    for (const ControlLayout& control : menu_.controls)
        if (Control(control.id) == widget) return control.id;
    return std::nullopt;
}

void QtForm1Window::SetButtonEnabled(ControlId button, bool enabled) { Control(button)->setEnabled(enabled); }

bool QtForm1Window::focusNextPrevChild(bool next) {
    const std::optional<ControlId> current = ControlOf(focusWidget());
    if (!current) return QWidget::focusNextPrevChild(next);

    // Disabled controls are passed over; the order wraps round at both ends.
    ControlId candidate = *current;
    for (std::size_t step = 0; step < menu_.controls.size(); ++step) {
        candidate = NextInFocusOrder(menu_, candidate, next);
        QWidget* widget = Control(candidate);
        if (widget->isEnabled() && widget->isVisibleTo(this)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void QtForm1Window::OnClick(ControlId id) {
    if (form_ == nullptr) return;
    // Qt's signal delivery called this slot, and an exception must not unwind through it, so both
    // handlers end it here.
    try {
        form_->Click(id);
    } catch (const std::exception& error) {
        reporter_(this, error.what());
    } catch (...) {
        reporter_(this, kUnknownError);
    }
}

}  // namespace zuk
