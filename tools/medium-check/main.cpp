// medium-check: says, before a medium is written, what each button of Setup
// would run on Windows and on Linux and whether it can.
//
//   medium-check [--json] [--trusted-root RAIZ.pem] PASTA|IMAGEM.iso
//
// Exit status: 0 when everything holds, 1 when something is missing or
// wrong, 2 for bad usage or a medium that cannot be read.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "tools/medium-check/ButtonChecks.h"
#include "tools/medium-check/CarriedMenu.h"
#include "tools/medium-check/Interruption.h"
#include "tools/medium-check/JsonReport.h"
#include "tools/medium-check/MediumFiles.h"
#include "tools/medium-check/MediumSource.h"
#include "tools/medium-check/Signatures.h"
#include "tools/medium-check/TextReport.h"

namespace {

constexpr int kAllGood = 0;
constexpr int kSomethingWrong = 1;
constexpr int kCannotCheck = 2;

constexpr const char* kUsage =
    "uso: medium-check [--json] [--trusted-root RAIZ.pem] PASTA|IMAGEM.iso\n"
    "Verifica, para cada botão do Setup, o que ele executaria no Windows e no Linux\n"
    "e se os arquivos necessários estão na mídia (uma pasta ou uma imagem ISO 9660).\n"
    "  --json  relatório em JSON, para scripts\n"
    "  --trusted-root RAIZ.pem  verifica também a cadeia das assinaturas Authenticode até\n"
    "          esta raiz confiável; todo programa Windows deve então estar assinado\n"
    "Saída: 0 tudo certo, 1 falta algo ou algo está errado, 2 uso incorreto ou mídia ilegível.\n";

// For failures after the arguments were accepted; Usage gives the same exit status but prints the
// help text too.
int Fail(const std::string& reason) {
    std::fprintf(stderr, "medium-check: %s\n", reason.c_str());
    return kCannotCheck;
}

int Usage(const std::string& reason) {
    std::fprintf(stderr, "medium-check: %s\n%s", reason.c_str(), kUsage);
    return kCannotCheck;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zuk::mediumcheck;
    bool json = false;
    std::string trustedRoot;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            std::fputs(kUsage, stdout);
            return kAllGood;
        } else if (!optionsEnded && arg == "--json") {
            json = true;
        } else if (!optionsEnded && arg == "--trusted-root") {
            if (i + 1 >= argc) return Usage("falta o arquivo da raiz confiável depois de --trusted-root");
            trustedRoot = argv[++i];
            if (std::FILE* root = std::fopen(trustedRoot.c_str(), "rb")) {
                std::fclose(root);
            } else {
                return Usage("não foi possível ler a raiz confiável " + trustedRoot);
            }
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            return Usage("opção desconhecida: " + std::string(arg));
        } else {
            operands.emplace_back(arg);
        }
    }
    if (operands.size() != 1) return Usage(operands.empty() ? "falta a mídia" : "apenas uma mídia por vez");

    CatchInterruptions();
    try {
        const Medium medium = OpenMedium(operands.front());
        CheckResult result;
        result.medium = operands.front();
        result.image = medium.image;
        const CarriedMenus menus = ReadCarriedMenus(medium);
        if (menus.menu) result.rows = CheckButtons(medium, *menus.menu);
        for (Row& row : CheckMediumFiles(medium, menus)) result.rows.push_back(std::move(row));
        result.chainChecked = !trustedRoot.empty();
        std::vector<ArchivedProgram> archived;
        std::vector<std::string> programs;
        if (menus.menu) programs = ProgramsOnMedium(*menus.menu);
        if (menus.menu)
            for (const zuk::ButtonAction& action : menus.menu->actions)
                if (action.kind == zuk::ButtonAction::Kind::Unpack)
                    archived.push_back({action.unpack.archive, action.unpack.program});
        result.signatures = CheckSignatures(medium.windows, programs, archived, trustedRoot);
        result.rows.push_back(SignatureRow(result.signatures, result.chainChecked));
        StopIfInterrupted();

        const std::string report = json ? JsonReport(result) : TextReport(result);
        std::fwrite(report.data(), 1, report.size(), stdout);
        if (std::fflush(stdout) != 0) return Fail("não foi possível escrever o relatório");
        return result.Ok() ? kAllGood : kSomethingWrong;
    } catch (const Interrupted&) {
        return 128 + InterruptingSignal();
    } catch (const MediumUnreadable& error) {
        return Fail(error.what());
    } catch (const std::exception& error) {
        return Fail(std::string("erro ao verificar a mídia: ") + error.what());
    }
}
