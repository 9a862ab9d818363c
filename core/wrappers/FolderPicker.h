// Lets the user pick a folder in the system's folder dialog.
#pragma once

#include <cstdint>
#include <string>

#include "core/wrappers/ShellOps.h"

namespace zuk {

// Start folder of the last call that gave one, followed by a NUL; read by
// the dialog's callback. Empty until then.
extern std::string StartFolder;

// Path of the chosen folder (a root keeps its trailing separator), or empty
// text when the user cancelled or chose an item without a file-system path.
// Any non-zero flag counts as true.
std::string BrowseForFolder(ShellOps& shell, std::uint32_t ownerWindow, const std::string& startFolder,
                            const std::string& prompt, std::int16_t includeFiles, std::int16_t newDialogStyle);

// The dialog's callback: preselects StartFolder when the dialog opens and
// shows the selected path in the status area. Lets no error escape; returns 0.
std::int32_t BrowseCallbackProc(ShellOps& shell, DialogHandle dialog, std::uint32_t message, std::intptr_t param,
                                std::intptr_t data);

}  // namespace zuk
