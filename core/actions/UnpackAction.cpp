/*
 * Carries out an unpacking click from the folder dialog to the start of the unpacked program. The
 * chosen folder yields the target folder, which goes into the tool's command line and later into
 * the path of the program looked for. The steps run in sequence inside the button guard, so the
 * button stays disabled until the last message is answered.
 */
#include "core/actions/UnpackAction.h"

#include <array>

#include "core/actions/ButtonGuard.h"
#include "core/actions/CommandLine.h"
#include "core/wrappers/FolderPicker.h"
#include "libs/text/PathNames.h"

namespace zuk {

std::string TargetFolderFor(const UnpackLaunch& launch, const std::string& chosenFolder) {
    return text::JoinPath(chosenFolder, launch.folderName, text::kWindowsSeparator);
}

std::string UnpackedProgram(const UnpackLaunch& launch, const std::string& targetFolder) {
    return text::JoinPath(targetFolder, launch.program, text::kWindowsSeparator);
}

std::string UnzipCommandLine(Platform& platform, const UnpackLaunch& launch, const std::string& targetFolder) {
    // The quotes keep an archive or target path with blanks together as one argument.
    const std::array pieces = {
        Piece{PieceKind::ApplicationFolder}, Piece{PieceKind::Literal, launch.tool},
        Piece{PieceKind::Literal, " "},      Piece{PieceKind::QuoteCharacter},
        Piece{PieceKind::ApplicationFolder}, Piece{PieceKind::Literal, launch.archive},
        Piece{PieceKind::QuoteCharacter},    Piece{PieceKind::Literal, " -d "},
        Piece{PieceKind::QuoteCharacter},    Piece{PieceKind::Literal, targetFolder},
        Piece{PieceKind::QuoteCharacter},
    };
    return JoinPieces(platform, pieces);
}

void RunUnpackAction(ControlId button, const UnpackLaunch& launch, ButtonSwitch& buttons, Platform& platform,
                     ShellOps& shell, ProcessWaiter& waiter, std::uint32_t ownerWindow) {
    RunGuarded(buttons, button, [&] {
        const std::string chosen = BrowseForFolder(shell, ownerWindow, "", launch.prompt, 0, 0);
        // Leaves only the lambda, so RunGuarded still enables the button again after a cancelled
        // dialog.
        if (chosen.empty()) return;

        const std::string target = TargetFolderFor(launch, chosen);
        const std::int32_t unzip = platform.LaunchProgram(UnzipCommandLine(platform, launch, target), launch.toolStyle);
        // Stays empty when LaunchProgram returned 0, as there is then no process to wait for; the
        // file check alone decides in that case.
        std::optional<int> status;
        if (unzip != 0) status = waiter.WaitForProcess(unzip);

        // A tool that says it failed has left the folder as it was: an
        // earlier folder of that name there is no sign of success.
        const bool toolFailed = status.has_value() && *status != 0;
        const std::string program = UnpackedProgram(launch, target);
        // With status 0 and the program present the question appears; with status 1 the warning
        // does, even if the program exists.
        if (!toolFailed && platform.FileExists(program)) {
            if (platform.ShowMessage(launch.question, kMbYesNo) == kIdYes)
                platform.LaunchProgram(program, launch.programStyle);
        } else {
            platform.ShowMessage(launch.warning, kMbIconExclamation);
        }
    });
}

}  // namespace zuk
