// The launcher's single failure path: an error that came out of an action is
// shown to the user, then the program ends with exit status 1.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace zuk {

// The medium's autorun.sh takes this status for "reported already" and shows
// no message of its own for it.
inline constexpr int kFailureExitStatus = 1;

// Shows a critical message box over parent naming the failure, then asks the
// application's event loop to end with kFailureExitStatus. Returns once the
// box is closed; the loop ends as soon as control gets back to it.
void ReportFatalError(QWidget* parent, const std::string& what);

using FatalErrorReporter = std::function<void(QWidget* parent, const std::string& what)>;

}  // namespace zuk
