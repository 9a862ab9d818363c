#include "core/interfaces/LauncherTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace zuk {
namespace {

// The report that ends the launcher, as each system's message box gets it:
// the first paragraph, an empty line in that system's line breaks, the reason.
TEST(FatalErrorReportText, FirstParagraphEmptyLineReason) {
    const struct {
        const char* reason;
        const char* lineBreak;
        std::string text;
    } cases[] = {
        {"Não foi possível mostrar a mensagem: x", "\r\n",
         "O Setup encontrou um erro e será encerrado.\r\n\r\nNão foi possível mostrar a mensagem: x"},
        {"Erro desconhecido.", "\n", "O Setup encontrou um erro e será encerrado.\n\nErro desconhecido."},
        {"", "\n", "O Setup encontrou um erro e será encerrado.\n\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(FatalErrorReportText(c.reason, c.lineBreak), c.text) << c.reason;
}

TEST(CannotFindProgramFolderText, NamesTheSystemsReason) {
    EXPECT_EQ(CannotFindProgramFolderText("No such file or directory"),
              "Não foi possível obter a pasta do programa: No such file or directory");
}

}  // namespace
}  // namespace zuk
