// The launcher's message box: captioned with the application title, modal,
// and answered the way a Windows message box is (Escape and the close button
// only stand for OK or Cancel where the box has such a button).
#pragma once

#include <string>

class QWidget;

namespace zuk {

// Blocks in the box's own event loop until the user answers; returns the
// Windows code of the pressed button. Text is UTF-8; CR LF is one line break.
int ShowLauncherMessage(QWidget* owner, const std::string& text, int style);

// Readies the launcher's next box over owner, for when the launcher waits
// with nothing else to do: a box of the given style with its text, laid out,
// its window made. The next box of that style over owner is that one. False
// once nothing is left to ready.
bool PrepareLauncherMessage(QWidget* owner, const std::string& text, int style);

}  // namespace zuk
