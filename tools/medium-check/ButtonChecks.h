// The buttons of the menu that the medium's launchers carry, in the window's
// order: each one's command line composed by the launcher's own actions, and for each system the program and
// the files on the medium that the line needs, looked up as that system
// would look them up.
#pragma once

#include <string>
#include <vector>

#include "core/menu/Menu.h"
#include "tools/medium-check/CheckResult.h"
#include "tools/medium-check/MediumSource.h"

namespace zuk::mediumcheck {

// The drive and program-files folder of the Windows line shown for each button.
inline constexpr const char* kWindowsMediumFolder = "D:\\";
inline constexpr const char* kWindowsProgramFiles = "C:\\Program Files";
// The folder "chosen" for the unpacking line; it lies outside the medium.
inline constexpr const char* kChosenFolder = "C:\\Temp";

std::vector<Row> CheckButtons(const Medium& medium, const Menu& menu);

// The programs on the medium that the menu's buttons start on Windows, as
// paths from the medium's root ("Utils\FoxitReader.exe"), each once.
std::vector<std::string> ProgramsOnMedium(const Menu& menu);

}  // namespace zuk::mediumcheck
