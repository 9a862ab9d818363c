/*
 * Describes six launcher buttons as constant tables and runs them all through one path. Each
 * action views a static array of pieces and adds its button, rewriting rule and window style.
 * RunDocumentAction disables the button, has ComposeCommandLine join and rewrite the pieces, and
 * hands the line to the platform. Folder and environment values are therefore looked up at each
 * click, not at start-up.
 */
#include "core/actions/DocumentActions.h"

#include <array>

#include "core/actions/ButtonGuard.h"

namespace zuk {

namespace {

constexpr Piece Literal(std::string_view text) { return {PieceKind::Literal, text}; }
constexpr Piece kFolder{PieceKind::ApplicationFolder};
constexpr Piece kQuoteMark{PieceKind::QuoteCharacter};
constexpr Piece kBlank = Literal(" ");

// With C:\zuk as the application folder this gives notepad.exe "C:\zuk\Readme.txt"; the quotes
// keep a folder name with blanks in one argument.
constexpr std::array kReadme = {Literal("notepad.exe"), kBlank, kQuoteMark, kFolder, Literal("\\Readme.txt"),
                                kQuoteMark};
constexpr std::array kCodeDocs = {Piece{PieceKind::EnvironmentValue, "ProgramFiles"},
                                  Literal("\\Internet Explorer\\iexplore.exe"),
                                  kBlank,
                                  kQuoteMark,
                                  kFolder,
                                  Literal("\\Simulador\\doc\\index.html"),
                                  kQuoteMark};
// The program path stands unquoted although the folder may contain blanks. FindProgramPart copes
// by taking the longest text ending in .exe before the first quote, so the quote must open only at
// the argument.
constexpr std::array kThesis = {kFolder, Literal("\\Utils\\FoxitReader.exe"), kBlank, kQuoteMark, kFolder,
                                Literal("\\Documentos\\ZUK.pdf"), kQuoteMark};
constexpr std::array kJvm = {kFolder, Literal("\\Utils\\jre-6u3-windows-i586-p.exe")};
constexpr std::array kProlog = {kFolder, Literal("\\Utils\\Prolog 5.6.57.exe")};
constexpr std::array kManual = {kFolder, Literal("\\Utils\\FoxitReader.exe"), kBlank, kQuoteMark, kFolder,
                                Literal("\\Documentos\\Manual do Usuário.pdf"), kQuoteMark};

}  // namespace

// constinit guarantees compile-time initialisation, so other files' static initialisers can use
// these actions in any order.
constinit const DocumentAction kReadmeAction{ControlId::cmdreadme, kReadme, Rewriting::None, kShowNormal};
constinit const DocumentAction kCodeDocsAction{ControlId::cmdocodigo, kCodeDocs, Rewriting::CollapseBackslashes,
                                               kShowMaximized};
constinit const DocumentAction kThesisAction{ControlId::cmdmonografia, kThesis, Rewriting::None, kShowMaximized};
constinit const DocumentAction kJvmInstallAction{ControlId::cmdinstjava, kJvm, Rewriting::None, kShowNormal};
constinit const DocumentAction kPrologInstallAction{ControlId::cmdinsprolog, kProlog, Rewriting::None, kShowNormal};
constinit const DocumentAction kUserManualAction{ControlId::cmdmanualuser, kManual, Rewriting::None, kShowMaximized};

// The span views a static array and stays valid after the return.
std::span<const DocumentAction* const> DocumentActions() {
    static constexpr std::array kAll = {&kReadmeAction,     &kCodeDocsAction,      &kThesisAction,
                                        &kJvmInstallAction, &kPrologInstallAction, &kUserManualAction};
    return kAll;
}

std::string ComposeCommandLine(Platform& platform, const DocumentAction& action) {
    std::string line = JoinPieces(platform, action.pieces);
    if (action.rewriting == Rewriting::CollapseBackslashes) line = CollapseBackslashes(line);
    return line;
}

void RunDocumentAction(const DocumentAction& action, ButtonSwitch& buttons, Platform& platform) {
    RunGuarded(buttons, action.button,
               [&] { platform.LaunchProgram(ComposeCommandLine(platform, action), action.windowStyle); });
}

}  // namespace zuk
