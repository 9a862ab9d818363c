// The buttons that start one program each with a fixed command line: the
// menu's document launches.
#pragma once

#include <string>

#include "core/actions/CommandLine.h"
#include "core/interfaces/ButtonSwitch.h"
#include "core/interfaces/Platform.h"
#include "core/menu/Menu.h"

namespace zuk {

// The launch's command line: its pieces joined, then rewritten as the launch
// says. A tool that checks a medium composes the lines by this very call.
std::string ComposeCommandLine(Platform& platform, const DocumentLaunch& launch);

// What the Click handler of such a button runs: composes the launch's command
// line and starts it inside the button's guard. The process ID is not kept.
void RunDocumentAction(ControlId button, const DocumentLaunch& launch, ButtonSwitch& buttons, Platform& platform);

}  // namespace zuk
