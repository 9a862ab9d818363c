// Keys that Form1 handles itself, before the controls see them. The window is
// no dialog: Tab follows the tab indexes (not the stacking order the dialog
// manager would walk), Enter clicks only the focused button (there is no
// default button), and Escape and F1 do nothing at all.
#pragma once

#include <windows.h>

namespace zuk {

enum class KeyCommand {
    Pass,           // the control handles it (Space clicks a button by itself)
    FocusNext,      // Tab
    FocusPrevious,  // Shift+Tab
    ClickFocused,   // Enter
    Swallow,        // Escape, F1
};

// What to do with a keyboard message; modifiers as they are held now.
KeyCommand RouteKey(const MSG& message, bool shiftDown, bool controlDown);

}  // namespace zuk
