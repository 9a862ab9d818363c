// Form1 under Qt Widgets: a fixed-size top-level window built from the menu's
// tables, whose button clicks go to the core Form1. An error that comes out of
// a click ends the launcher through the fatal error reporter.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QWidget>

#include "core/window/Form1Layout.h"
#include "core/interfaces/WindowOps.h"
#include "backends/qt/FatalErrorReport.h"

namespace zuk {

class Form1;

class QtForm1Window : public QWidget, public WindowOps {
    Q_OBJECT

public:
    explicit QtForm1Window(const Menu& menu, QWidget* parent = nullptr);

    // Clicks are ignored until a form is attached.
    void Attach(Form1& form) { form_ = &form; }
    // Replaces ReportFatalError, e.g. where ending the program is not wanted.
    void SetErrorReporter(FatalErrorReporter reporter) { reporter_ = std::move(reporter); }

    // Centres the window on the primary screen, shows it and gives the focus
    // to the first control of the focus order.
    void ShowAtStart();

    QWidget* Control(ControlId id) const { return controls_.at(static_cast<std::size_t>(id)); }
    const Menu& menu() const { return menu_; }
    std::optional<ControlId> ControlOf(const QWidget* widget) const;

    void SetButtonEnabled(ControlId button, bool enabled) override;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void OnClick(ControlId id);

    const Menu& menu_;
    std::vector<QWidget*> controls_;
    Form1* form_ = nullptr;
    FatalErrorReporter reporter_ = &ReportFatalError;
};

}  // namespace zuk
