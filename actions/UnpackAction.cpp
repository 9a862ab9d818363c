/*
 * Runs the unpacking as one blocking sequence: ask for a folder, start the unzip tool, wait for
 * it, then look for the simulator on disk. That file's presence alone chooses between the start
 * question and the warning; the tool's exit status is not consulted.
 */
#include "actions/UnpackAction.h"

#include <array>

#include "actions/ButtonGuard.h"
#include "actions/CommandLine.h"
#include "winwrappers/FolderPicker.h"

namespace zuk {

std::string TargetFolderFor(const std::string& chosenFolder) {
    // The empty test must come first, since back() on an empty string is undefined.
    const bool endsInBackslash = !chosenFolder.empty() && chosenFolder.back() == '\\';
    return chosenFolder + (endsInBackslash ? "ZUK" : "\\ZUK");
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

std::string UnzipCommandLine(Form1& form, const std::string& targetFolder) {
    return UnzipCommandLine(form.platform(), targetFolder);
}

void RunUnpackAction(Form1& form) {
    RunGuarded(form, ControlId::cmdsimvec, [&] {
        const std::string chosen = BrowseForFolder(form.shell(), form.WindowHandle(), "", kFolderPrompt, 0, 0);
        // This leaves only the lambda, so RunGuarded still enables the button again.
        if (chosen.empty()) return;

        const std::string target = TargetFolderFor(chosen);
        const std::int32_t unzip = form.platform().LaunchProgram(UnzipCommandLine(form, target), kShowNormal);
        // The wait must precede the file check below, or the check could run before the archive is
        // unpacked.
        if (unzip != 0) form.WaitForProcess(unzip);

        const std::string simulator = target + "\\zuk.exe";
        Platform& platform = form.platform();
        if (platform.FileExists(simulator)) {
            if (platform.ShowMessage(kStartQuestion, kMbYesNo) == kIdYes) platform.LaunchProgram(simulator, kShowMaximized);
        } else {
            platform.ShowMessage(kUnpackWarning, kMbIconExclamation);
        }
    });
}

}  // namespace zuk
