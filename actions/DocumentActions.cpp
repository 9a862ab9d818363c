/*
 * Holds six button commands as constant data and runs them through one function. A command line is
 * a list of pieces: the literal text is fixed here, while the application folder, the environment
 * value and the quote character are left for JoinPieces to fill in when the button is clicked.
 * RunDocumentAction then rewrites the joined line if the entry asks for it and gives it to the
 * platform with the entry's window style.
 */
#include "actions/DocumentActions.h"

#include <array>

#include "actions/ButtonGuard.h"

namespace zuk {

namespace {

constexpr Piece Lit(std::string_view text) { return {PieceKind::Literal, text}; }
constexpr Piece kFolder{PieceKind::ApplicationFolder};
constexpr Piece kQ{PieceKind::QuoteCharacter};
constexpr Piece kBlank = Lit(" ");

// The quotes enclose the document path only, so spaces in the folder do not split it: D:\My CD
// gives notepad.exe "D:\My CD\Readme.txt".
constexpr std::array kReadme = {Lit("notepad.exe"), kBlank, kQ, kFolder, Lit("\\Readme.txt"), kQ};
constexpr std::array kCodeDocs = {Piece{PieceKind::EnvironmentValue, "ProgramFiles"},
                                  Lit("\\Internet Explorer\\iexplore.exe"),
                                  kBlank,
                                  kQ,
                                  kFolder,
                                  Lit("\\Simulador\\doc\\index.html"),
                                  kQ};
constexpr std::array kThesis = {kFolder, Lit("\\Utils\\FoxitReader.exe"), kBlank, kQ, kFolder, Lit("\\Documentos\\ZUK.pdf"), kQ};
constexpr std::array kJvm = {kFolder, Lit("\\Utils\\jre-6u3-windows-i586-p.exe")};
constexpr std::array kProlog = {kFolder, Lit("\\Utils\\Prolog 5.6.57.exe")};
// The two escaped bytes are the UTF-8 form of one accented letter and must match the file's name
// on the medium.
constexpr std::array kManual = {kFolder, Lit("\\Utils\\FoxitReader.exe"), kBlank, kQ, kFolder,
                                Lit("\\Documentos\\Manual do Usu\xC3\xA1rio.pdf"), kQ};

}  // namespace

constinit const DocumentAction kReadmeAction{ControlId::cmdreadme, kReadme, Rewriting::None, kShowNormal};
constinit const DocumentAction kCodeDocsAction{ControlId::cmdocodigo, kCodeDocs, Rewriting::CollapseBackslashes,
                                               kShowMaximized};
constinit const DocumentAction kThesisAction{ControlId::cmdmonografia, kThesis, Rewriting::None, kShowMaximized};
constinit const DocumentAction kJvmInstallAction{ControlId::cmdinstjava, kJvm, Rewriting::None, kShowNormal};
constinit const DocumentAction kPrologInstallAction{ControlId::cmdinsprolog, kProlog, Rewriting::None, kShowNormal};
constinit const DocumentAction kUserManualAction{ControlId::cmdmanualuser, kManual, Rewriting::None, kShowMaximized};

// The span views a static array, so callers may keep it.
std::span<const DocumentAction* const> DocumentActions() {
    static constexpr std::array kAll = {&kReadmeAction,     &kCodeDocsAction,      &kThesisAction,
                                        &kJvmInstallAction, &kPrologInstallAction, &kUserManualAction};
    return kAll;
}

void RunDocumentAction(const DocumentAction& action, ButtonSwitch& buttons, Platform& platform) {
    RunGuarded(buttons, action.button, [&] {
        std::string line = JoinPieces(platform, action.pieces);
        if (action.rewriting == Rewriting::CollapseBackslashes) line = CollapseBackslashes(line);
        platform.LaunchProgram(line, action.windowStyle);
    });
}

}  // namespace zuk
