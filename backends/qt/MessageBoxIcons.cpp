#include "backends/qt/MessageBoxIcons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include <array>

#include "core/interfaces/BenchSwitch.h"

namespace zuk {

namespace {

// The application's style with one difference: a standard icon asked for
// without options is looked up once and then given from memory.
class RememberingStyle : public QProxyStyle {
public:
    explicit RememberingStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // An option may ask for another state of the icon: such asks are not remembered.
        if (option != nullptr) return QProxyStyle::standardIcon(which, option, widget);
        const auto known = icons_.constFind(which);
        if (known != icons_.constEnd()) return *known;
        QIcon icon = QProxyStyle::standardIcon(which, option, widget);
        icons_.insert(which, icon);
        return icon;
    }

    bool Remembers(StandardPixmap which) const { return icons_.contains(which); }

private:
    mutable QHash<int, QIcon> icons_;
};

// One per application, made at the first box: a second instance of the
// application's style, which it owns, so that both look the same.
RememberingStyle* Style() {
    static QPointer<RememberingStyle> style;
    if (style == nullptr && qApp != nullptr) {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        if (base == nullptr) return nullptr;
        style = new RememberingStyle(base);
        style->setParent(qApp);  // ends with the application
    }
    return style;
}

// The boxes that follow the unpacking: the question's buttons first, then
// the warning that stands in for it. Other boxes look theirs up when shown.
struct Lookup {
    QStyle::StandardPixmap icon;
    bool onButton;
};

constexpr auto kLookupOrder = std::to_array<Lookup>({
    {QStyle::SP_DialogYesButton, true},
    {QStyle::SP_DialogNoButton, true},
    {QStyle::SP_MessageBoxWarning, false},
    {QStyle::SP_DialogOkButton, true},
});

}  // namespace

void UseRememberedIcons(QMessageBox& box) {
    if (BenchSwitch("ZUK_BENCH_NO_ICON_CACHE")) return;
    RememberingStyle* style = Style();
    if (style == nullptr) return;
    box.setStyle(style);
    // A widget's style does not pass to its children: the row that makes the
    // buttons takes it too.
    for (QDialogButtonBox* row : box.findChildren<QDialogButtonBox*>()) row->setStyle(style);
}

bool RememberNextIcon() {
    if (BenchSwitch("ZUK_BENCH_NO_ICON_CACHE")) return false;
    RememberingStyle* style = Style();
    if (style == nullptr) return false;
    // Buttons get icons only where the style shows them.
    const bool buttonIcons = style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons) != 0;
    for (const Lookup& lookup : kLookupOrder) {
        if (style->Remembers(lookup.icon) || (lookup.onButton && !buttonIcons)) continue;
        style->standardIcon(lookup.icon, nullptr, nullptr);
        return true;
    }
    return false;
}

}  // namespace zuk
