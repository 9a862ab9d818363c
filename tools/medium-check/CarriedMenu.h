// The menu that the medium's own launchers carry: Setup.exe in its resources
// (RT_RCDATA ZUK_MENU), the Linux Setup in a section of its own. The buttons
// are checked against that menu, so that the check judges what the medium's
// programs would show, not a list of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/menu/Menu.h"
#include "tools/medium-check/MediumSource.h"

namespace zuk::mediumcheck {

// The menu's built-in text in a program file; nullopt with the reason in
// `problem` when the file carries none or cannot be read.
std::optional<std::string> MenuInWindowsProgram(const std::string& path, std::string& problem);
std::optional<std::string> MenuInLinuxProgram(const std::string& path, std::string& problem);

struct CarriedMenus {
    std::optional<Menu> menu;  // Setup.exe's, else Setup's; none when neither carries one
    std::vector<std::string> windowsProblems;
    std::vector<std::string> linuxProblems;
};

// Reads both launchers' menus; a menu that one of them lacks, cannot be read,
// or that differs from the other's is a problem of that launcher.
CarriedMenus ReadCarriedMenus(const Medium& medium);

}  // namespace zuk::mediumcheck
