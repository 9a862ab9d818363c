// The launcher's own words outside the actions' fixed texts, the same on
// every system: the report of an error that ends the launcher, the reasons
// given in it, and the folder dialog's refusals. Portuguese, like every other
// text the user reads; the system's own reason for a failure goes next to
// them as the system words it. UTF-8.
#pragma once

#include <string>

namespace zuk {

// First paragraph of the report that ends the launcher; the reason follows
// after an empty line.
inline constexpr const char* kFatalErrorReport = "O Setup encontrou um erro e ser\xC3\xA1 encerrado.";
inline constexpr const char* kUnknownError = "Erro desconhecido.";

// Reasons. Where a program, path or the system's reason goes, the caller
// joins it on (see CannotStartText).
inline constexpr const char* kCannotStartProgram = "N\xC3\xA3o foi poss\xC3\xADvel iniciar";
inline constexpr const char* kNoProgramNamed = "a linha de comando n\xC3\xA3o nomeia nenhum programa";
inline constexpr const char* kNotRunnableHere = "n\xC3\xA3o \xC3\xA9 um programa que este sistema possa executar";
inline constexpr const char* kOpensDocumentsFor = "ele abre os documentos de";
inline constexpr const char* kCannotFindProgramFolder = "N\xC3\xA3o foi poss\xC3\xADvel obter a pasta do programa";
inline constexpr const char* kCannotLookUp = "N\xC3\xA3o foi poss\xC3\xADvel procurar";
inline constexpr const char* kCannotShowMessage = "N\xC3\xA3o foi poss\xC3\xADvel mostrar a mensagem";
inline constexpr const char* kCannotChangeButton = "N\xC3\xA3o foi poss\xC3\xADvel mudar o bot\xC3\xA3o";

// The folder dialog's refusals; the dialog is offered again after each.
inline constexpr const char* kFolderNameUnusable =
    "A pasta escolhida n\xC3\xA3o pode ser usada: o nome cont\xC3\xA9m \" ou \\. Escolha outra pasta.";
inline constexpr const char* kFolderPathTooLong =
    "O caminho da pasta escolhida \xC3\xA9 longo demais e n\xC3\xA3o pode ser usado. Escolha outra pasta.";

// "Não foi possível iniciar "program": reason".
inline std::string CannotStartText(const std::string& program, const std::string& reason) {
    return std::string(kCannotStartProgram) + " \"" + program + "\": " + reason;
}

// "Não foi possível procurar "path": reason".
inline std::string CannotLookUpText(const std::string& path, const std::string& reason) {
    return std::string(kCannotLookUp) + " \"" + path + "\": " + reason;
}

}  // namespace zuk
