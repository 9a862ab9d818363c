// The launcher's single failure path: an error that came out of an action is
// shown to the user, then the program ends with exit status 70.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace zuk {

// The medium's autorun.sh takes this status for "reported already" and shows
// no message of its own for it, so it must be one that nothing else ending
// the program gives: not 1 or 127 (the dynamic loader's failures), 126 or 127
// (the shell's), nor above 128 (a signal). 70 is sysexits' EX_SOFTWARE.
inline constexpr int kFailureExitStatus = 70;

// Shows a critical message box over parent naming the failure, then asks the
// application's event loop to end with kFailureExitStatus. Returns once the
// box is closed; the loop ends as soon as control gets back to it.
void ReportFatalError(QWidget* parent, const std::string& what);

using FatalErrorReporter = std::function<void(QWidget* parent, const std::string& what)>;

}  // namespace zuk
