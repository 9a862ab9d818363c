// A message style as the actions give it (button set plus icon plus default
// button, Windows' MB_* values) translated into what a Qt message box takes,
// and the pressed button translated back into Windows' ID* answer codes.
#pragma once

#include <QMessageBox>
#include <vector>

namespace zuk {

struct MessageBoxLayout {
    std::vector<QMessageBox::StandardButton> buttons;  // in the order Windows lists them
    QMessageBox::StandardButton defaultButton;
    // The button that Escape and the close button stand for; NoButton when the
    // box can only be answered with one of its buttons (Yes/No, Abort/Retry/Ignore).
    QMessageBox::StandardButton escapeButton;
    QMessageBox::Icon icon;
};

// Throws PlatformError for a button set that Windows does not define either.
MessageBoxLayout DecodeMessageStyle(int style);

// 0 for a button that has no Windows code.
int AnswerCode(QMessageBox::StandardButton button);

}  // namespace zuk
