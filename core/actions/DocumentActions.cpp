/*
 * Composes a document launch's command line and starts it under the button guard.
 */
#include "core/actions/DocumentActions.h"

#include "core/actions/ButtonGuard.h"

namespace zuk {

std::string ComposeCommandLine(Platform& platform, const DocumentLaunch& launch) {
    std::string line = JoinPieces(platform, launch.pieces);
    if (launch.rewriting == Rewriting::CollapseBackslashes) line = CollapseBackslashes(line);
    return line;
}

void RunDocumentAction(ControlId button, const DocumentLaunch& launch, ButtonSwitch& buttons, Platform& platform) {
    // Composing happens inside the guard too, so an error while joining pieces also leaves the
    // button disabled.
    RunGuarded(buttons, button, [&] { platform.LaunchProgram(ComposeCommandLine(platform, launch), launch.windowStyle); });
}

}  // namespace zuk
