#include "actions/DocumentActions.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "actions/ButtonGuard.h"

namespace zuk {

namespace {

constexpr Piece Lit(std::string_view text) { return {PieceKind::Literal, text}; }
constexpr Piece kFolder{PieceKind::ApplicationFolder};
constexpr Piece kQ{PieceKind::QuoteCharacter};
constexpr Piece kBlank = Lit(" ");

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
constexpr std::array kManual = {kFolder, Lit("\\Utils\\FoxitReader.exe"), kBlank, kQ, kFolder,
                                Lit("\\Documentos\\Manual do Usu\xC3\xA1rio.pdf"), kQ};

constexpr std::array kActions = {
    DocumentAction{ControlId::cmdreadme, kReadme, Rewriting::None, kShowNormal},
    DocumentAction{ControlId::cmdocodigo, kCodeDocs, Rewriting::CollapseBackslashes, kShowMaximized},
    DocumentAction{ControlId::cmdmonografia, kThesis, Rewriting::None, kShowMaximized},
    DocumentAction{ControlId::cmdinstjava, kJvm, Rewriting::None, kShowNormal},
    DocumentAction{ControlId::cmdinsprolog, kProlog, Rewriting::None, kShowNormal},
    DocumentAction{ControlId::cmdmanualuser, kManual, Rewriting::None, kShowMaximized},
};

}  // namespace

std::span<const DocumentAction> DocumentActions() { return kActions; }

void RunDocumentAction(Form1& form, ControlId button) {
    const auto it = std::find_if(kActions.begin(), kActions.end(), [button](const auto& a) { return a.button == button; });
    if (it == kActions.end()) throw std::logic_error("no document action for this control");
    const DocumentAction& action = *it;
    RunGuarded(form, button, [&] {
        std::string line = JoinPieces(form.platform(), action.pieces);
        if (action.rewriting == Rewriting::CollapseBackslashes) line = CollapseBackslashes(line);
        form.platform().LaunchProgram(line, action.windowStyle);
    });
}

}  // namespace zuk
