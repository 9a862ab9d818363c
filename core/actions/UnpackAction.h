// An unpacking button ("Descompactar Simulador" on the Zukora medium): the
// user picks a folder, the medium's unzip tool unpacks the launch's archive
// into a new folder of the launch's name inside it, and once the tool has
// ended the program unpacked is offered for start, or a warning is shown.
#pragma once

#include <cstdint>
#include <string>

#include "core/interfaces/ButtonSwitch.h"
#include "core/interfaces/Platform.h"
#include "core/menu/Menu.h"
#include "core/wrappers/ProcessWait.h"
#include "core/wrappers/ShellOps.h"

namespace zuk {

// The chosen folder, one backslash, and the launch's folder name.
std::string TargetFolderFor(const UnpackLaunch& launch, const std::string& chosenFolder);

// The program that the unpacking must have brought into the target folder.
std::string UnpackedProgram(const UnpackLaunch& launch, const std::string& targetFolder);

// The unzip tool's command line for the given target folder. The platform
// alone decides it (its application folder), so a tool that checks a medium
// can compose the line without a window.
std::string UnzipCommandLine(Platform& platform, const UnpackLaunch& launch, const std::string& targetFolder);

// What the Click handler of an unpacking button runs. The folder dialog is
// owned by ownerWindow; the unzip tool is waited for through waiter.
void RunUnpackAction(ControlId button, const UnpackLaunch& launch, ButtonSwitch& buttons, Platform& platform,
                     ShellOps& shell, ProcessWaiter& waiter, std::uint32_t ownerWindow);

}  // namespace zuk
