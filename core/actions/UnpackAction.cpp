/*
 * Carries the unpack button from folder choice to the offer to start the simulator, all inside the
 * button guard. The chosen folder yields the target, the target yields the unzip command line, and
 * the tool is waited for before its result is judged. Success takes two things: no failure status
 * from the tool and the simulator's file present in the target.
 */
#include "core/actions/UnpackAction.h"

#include <array>

#include "core/actions/ButtonGuard.h"
#include "core/actions/CommandLine.h"
#include "core/wrappers/FolderPicker.h"
#include "libs/text/PathNames.h"

namespace zuk {

namespace {

constexpr std::string_view kTargetName = "ZUK";
constexpr std::string_view kSimulatorName = "zuk.exe";

}  // namespace

std::string TargetFolderFor(const std::string& chosenFolder) {
    return text::JoinPath(chosenFolder, kTargetName, text::kWindowsSeparator);
}

std::string UnzipCommandLine(Platform& platform, const std::string& targetFolder) {
    const std::array pieces = {
        Piece{PieceKind::ApplicationFolder}, Piece{PieceKind::Literal, "\\Utils\\unzip.exe"},
        Piece{PieceKind::Literal, " "},      Piece{PieceKind::QuoteCharacter},
        Piece{PieceKind::ApplicationFolder}, Piece{PieceKind::Literal, "\\Simulador\\bin\\ZUK.zip"},
        Piece{PieceKind::QuoteCharacter},    Piece{PieceKind::Literal, " -d "},
        Piece{PieceKind::QuoteCharacter},    Piece{PieceKind::Literal, targetFolder},
        Piece{PieceKind::QuoteCharacter},
    };
    return JoinPieces(platform, pieces);
}

void RunUnpackAction(ButtonSwitch& buttons, Platform& platform, ShellOps& shell, ProcessWaiter& waiter,
                     std::uint32_t ownerWindow) {
    RunGuarded(buttons, ControlId::cmdsimvec, [&] {
        const std::string chosen = BrowseForFolder(shell, ownerWindow, "", kFolderPrompt, 0, 0);
        // Leaves only the lambda, so the guard still enables the button again after an empty
        // choice.
        if (chosen.empty()) return;

        const std::string target = TargetFolderFor(chosen);
        const std::int32_t unzip = platform.LaunchProgram(UnzipCommandLine(platform, target), kShowNormal);
        std::optional<int> status;
        // With a process ID of 0 nothing is waited for. A missing status does not count as
        // failure, which leaves the decision to the file check.
        if (unzip != 0) status = waiter.WaitForProcess(unzip);

        // A tool that says it failed has left the folder as it was: an
        // earlier ZUK there is no sign of success.
        const bool toolFailed = status.has_value() && *status != 0;
        const std::string simulator = text::JoinPath(target, kSimulatorName, text::kWindowsSeparator);
        if (!toolFailed && platform.FileExists(simulator)) {
            if (platform.ShowMessage(kStartQuestion, kMbYesNo) == kIdYes) platform.LaunchProgram(simulator, kShowMaximized);
        } else {
            platform.ShowMessage(kUnpackWarning, kMbIconExclamation);
        }
    });
}

}  // namespace zuk
