// The menu built into the running launcher. Each program defines
// BuiltInMenuText: the Linux Setup from data compiled into it, Setup.exe from
// its resources; the core reads the text once, at first use.
#pragma once

#include <string>
#include <string_view>

#include "core/menu/Menu.h"

namespace zuk {

// The menu's built-in form as the program carries it. Throws MenuError when
// the program carries none.
std::string_view BuiltInMenuText();

// BuiltInMenuText read; the same object for the program's whole run. Inline,
// so that only the programs that show a menu need to carry one.
inline const Menu& BuiltInMenu() {
    static const Menu menu = ReadMenu(BuiltInMenuText());
    return menu;
}

// The caption of every message box the launcher shows; "Setup" where the
// program carries no readable menu, so that the report of that fault itself
// can still be shown.
inline std::string ApplicationTitle() {
    try {
        return BuiltInMenu().caption;
    } catch (const MenuError&) {
        return "Setup";
    }
}

}  // namespace zuk
