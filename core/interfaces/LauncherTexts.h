// The launcher's own words outside the actions' fixed texts, the same on
// every system: the report of an error that ends the launcher, the reasons
// given in it, and the folder dialog's refusals. Portuguese, like every other
// text the user reads; the system's own reason for a failure goes next to
// them as the system words it. UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zuk {

// First paragraph of the report that ends the launcher; the reason follows
// after an empty line.
inline constexpr const char* kFatalErrorReport = "O Setup encontrou um erro e será encerrado.";
inline constexpr const char* kUnknownError = "Erro desconhecido.";

// Reasons. Where a program, path or the system's reason goes, the caller
// joins it on (see CannotStartText).
inline constexpr const char* kCannotStartProgram = "Não foi possível iniciar";
inline constexpr const char* kNoProgramNamed = "a linha de comando não nomeia nenhum programa";
inline constexpr const char* kNotRunnableHere = "não é um programa que este sistema possa executar";
inline constexpr const char* kOpensDocumentsFor = "ele abre os documentos de";
inline constexpr const char* kCannotFindProgramFolder = "Não foi possível obter a pasta do programa";
inline constexpr const char* kCannotLookUp = "Não foi possível procurar";
inline constexpr const char* kCannotShowMessage = "Não foi possível mostrar a mensagem";
inline constexpr const char* kCannotChangeButton = "Não foi possível mudar o botão";

// The folder dialog's refusals; the dialog is offered again after each.
inline constexpr const char* kFolderNameUnusable =
    "A pasta escolhida não pode ser usada: o nome contém \" ou \\. Escolha outra pasta.";
inline constexpr const char* kFolderPathTooLong =
    "O caminho da pasta escolhida é longo demais e não pode ser usado. Escolha outra pasta.";
// Where the user names the folder in a text field; the path follows on a line
// of its own.
inline constexpr const char* kFolderNotFound = "A pasta indicada não existe. Escolha outra pasta.";
inline constexpr const char* kNotAFolder = "O nome indicado não é de uma pasta. Escolha uma pasta.";

// "Não foi possível iniciar "program": reason": the one text for a program
// that cannot be started, on every system; the reason is the system's own
// wording of its error, or one of the reasons above.
inline std::string CannotStartText(std::string_view program, std::string_view reason) {
    return std::string(kCannotStartProgram) + " \"" + std::string(program) + "\": " + std::string(reason);
}

// The report that ends the launcher: its first paragraph, an empty line and
// the reason. `lineBreak` is the one the system's message box expects.
inline std::string FatalErrorReportText(std::string_view reason, std::string_view lineBreak) {
    std::string text(kFatalErrorReport);
    text += lineBreak;
    text += lineBreak;
    text += reason;
    return text;
}

// "Não foi possível obter a pasta do programa: reason".
inline std::string CannotFindProgramFolderText(std::string_view reason) {
    return std::string(kCannotFindProgramFolder) + ": " + std::string(reason);
}

// "Não foi possível procurar "path": reason".
inline std::string CannotLookUpText(const std::string& path, const std::string& reason) {
    return std::string(kCannotLookUp) + " \"" + path + "\": " + reason;
}

}  // namespace zuk
