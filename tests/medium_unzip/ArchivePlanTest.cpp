#include "libs/zip/ArchivePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/medium_unzip/ArchiveWriter.h"
#include "libs/zip/EntryInflater.h"

namespace zuk::zip {
namespace {

using test::TestEntry;
using test::WriteArchive;

// The reason a check gives for the archive's bytes, or "" when it accepts them.
std::string Reason(ArchivePlan (*check)(const ArchiveSource&, TargetSystem), const std::vector<std::uint8_t>& bytes,
                   TargetSystem system = TargetSystem::Windows) {
    try {
        check(MemorySource(bytes), system);
        return "";
    } catch (const ArchiveError& error) {
        return error.what();
    }
}

// The reason CheckArchive gives, or "" when it accepts the archive.
std::string Verdict(const std::vector<TestEntry>& entries, TargetSystem system = TargetSystem::Windows) {
    return Reason(CheckArchive, WriteArchive(entries), system);
}

std::string ClashOf(const std::string& first, const std::string& second) {
    return "as entradas \"" + first + "\" e \"" + second +
           "\" dariam no mesmo nome no Windows, onde maiúsculas e minúsculas não se distinguem; nada foi descompactado";
}

// Two entries that land on one file on Windows leave one of them lost, so
// the archive is refused before anything is written; folders that meet are
// one folder, which loses nothing.
TEST(ArchivePlan, RefusesEntriesThatWouldLandOnOneFile) {
    struct Case {
        std::vector<std::string> names;
        std::string verdict;
    };
    const std::vector<Case> cases = {
        {{"Leia-me.txt", "leia-me.txt"}, ClashOf("Leia-me.txt", "leia-me.txt")},
        {{"zuk.exe", "docs/a.txt", "ZUK.EXE"}, ClashOf("zuk.exe", "ZUK.EXE")},
        {{"Configuração.ini", "CONFIGURAÇÃO.INI"}, ClashOf("Configuração.ini", "CONFIGURAÇÃO.INI")},
        {{"a/b.txt", "a\\b.txt"}, ClashOf("a/b.txt", "a\\b.txt")},
        {{"a/./b.txt", "a//b.txt"}, ClashOf("a/./b.txt", "a//b.txt")},
        {{"dados", "Dados/x.txt"}, ClashOf("dados", "Dados/x.txt")},
        {{"Dados/x.txt", "dados"}, ClashOf("Dados/x.txt", "dados")},
        {{"Dados/", "DADOS"}, ClashOf("Dados/", "DADOS")},
        {{"ǎ.txt", "Ǎ.txt"}, ClashOf("ǎ.txt", "Ǎ.txt")},
        {{"Gráficos/ά.txt", "GRÁFICOS/Ά.txt"}, ClashOf("Gráficos/ά.txt", "GRÁFICOS/Ά.txt")},
        {{"ａ.txt", "Ａ.txt"}, ClashOf("ａ.txt", "Ａ.txt")},
        {{"µ.txt", "Μ.txt", "ı.txt", "I.txt", "straße.txt", "STRASSE.txt"}, ""},
        {{"Pasta/", "pasta/", "PASTA/a.txt", "pasta/b.txt"}, ""},
        {{"Relatório.txt", "Relatorio.txt"}, ""},
        {{"Manual do Usuário.pdf", "Manual do Usua\u0301rio.pdf"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<TestEntry> entries;
        for (const std::string& name : c.names) entries.push_back({name, name.ends_with('/') ? "" : "x", 0, 0x800});
        SCOPED_TRACE(c.names.back());
        EXPECT_EQ(Verdict(entries), c.verdict);
    }
}

constexpr std::uint32_t kDosFolder = 0x10;
constexpr std::uint32_t UnixMode(std::uint32_t mode) { return mode << 16; }
constexpr std::uint8_t kUnix = 3;

// A folder entry is a folder by its name's trailing separator or by its
// attributes, as the tools that wrote it meant; without a trailing slash an
// MS-DOS tool's folder "def" and its file "def/foo" are one folder and a file
// in it, not two names that meet.
TEST(ArchivePlan, TellsFoldersByTheirAttributesToo) {
    struct Case {
        const char* what;
        TestEntry entry;
        bool isFolder;
    };
    const Case cases[] = {
        {"MS-DOS directory bit", {"def", "", 0, 0, 0, "", false, 0, false, kDosFolder}, true},
        {"Unix folder mode", {"def", "", 0, 0, kUnix, "", false, 0, false, UnixMode(040755)}, true},
        {"trailing slash", {"def/", ""}, true},
        {"plain file", {"def", ""}, false},
        {"Unix file mode", {"def", "", 0, 0, kUnix, "", false, 0, false, UnixMode(0100644)}, false},
        // The bit of an entry that holds data is not believed: it is a file.
        {"directory bit on data", {"def", "abc", 0, 0, 0, "", false, 0, false, kDosFolder}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = WriteArchive({c.entry});
        const ArchivePlan plan = PlanArchive(MemorySource(bytes));
        ASSERT_EQ(plan.entries.size(), 1u);
        EXPECT_EQ(plan.entries[0].path.isFolder, c.isFolder);
        const TestEntry inside{"def/foo", "x"};
        EXPECT_EQ(Verdict({c.entry, inside}, TargetSystem::Windows), c.isFolder ? "" : ClashOf("def", "def/foo"));
        EXPECT_EQ(Verdict({c.entry, inside}, TargetSystem::Linux),
                  c.isFolder ? "" : "as entradas \"def\" e \"def/foo\" dariam no mesmo nome; nada foi descompactado");
    }
}

// On Linux names are told apart byte for byte and Windows' own limits do not
// hold; what would leave the folder is refused on both, and so, on Linux, is
// a symbolic link.
TEST(ArchivePlan, LinuxRulesDifferOnlyWhereTheSystemsDo) {
    struct Case {
        std::vector<TestEntry> entries;
        std::string windows;
        std::string linux;
    };
    const std::string kClimbs =
        "a entrada \"../fora.txt\" foi recusada: o caminho sai da pasta de destino com \"..\"; nada foi descompactado";
    const std::string link = "a entrada \"atalho\" foi recusada: é uma ligação simbólica, que este programa não cria; nada "
                             "foi descompactado";
    const std::vector<Case> cases = {
        {{{"Leia-me.txt", "1"}, {"LEIA-ME.TXT", "2"}}, ClashOf("Leia-me.txt", "LEIA-ME.TXT"), ""},
        {{{"aux.txt", "a"}}, "a entrada \"aux.txt\" foi recusada: \"aux.txt\" é um nome reservado do Windows; nada foi "
                             "descompactado", ""},
        {{{"pergunta?.txt", "a"}}, "a entrada \"pergunta?.txt\" foi recusada: o nome contém um caractere que o Windows "
                                   "não aceita; nada foi descompactado", ""},
        {{{"ponto.", "a"}}, "a entrada \"ponto.\" foi recusada: um nome termina em ponto ou espaço; nada foi "
                            "descompactado", ""},
        {{{"a.txt", "1"}, {"a.txt", "2"}},
         ClashOf("a.txt", "a.txt"), "as entradas \"a.txt\" e \"a.txt\" dariam no mesmo nome; nada foi descompactado"},
        {{{"linha\nnova.txt", "a"}}, "a entrada \"linha\nnova.txt\" foi recusada: o nome contém um caractere que o "
                                     "Windows não aceita; nada foi descompactado",
         "a entrada \"linha\nnova.txt\" foi recusada: o nome contém um caractere de controle; nada foi descompactado"},
        {{{"../fora.txt", "a"}}, kClimbs, kClimbs},
        {{{"atalho", "zuk", 0, 0, kUnix, "", false, 0, false, UnixMode(0120777)}}, "", link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.back().name);
        EXPECT_EQ(Verdict(c.entries, TargetSystem::Windows), c.windows);
        EXPECT_EQ(Verdict(c.entries, TargetSystem::Linux), c.linux);
    }
}

TEST(ArchivePlan, NamesTheMethodsItRefuses) {
    struct Case {
        std::uint16_t method;
        std::string named;
    };
    const std::vector<Case> cases = {{9, "Deflate64 (número 9)"}, {12, "bzip2 (número 12)"}, {14, "LZMA (número 14)"},
                                     {93, "Zstandard (número 93)"}, {95, "XZ (número 95)"}, {98, "PPMd (número 98)"},
                                     {6, "Implode (número 6)"}, {77, "77"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(Verdict({{"ok.txt", "a"}, {"dados.bin", "abc", c.method}}),
                  "\"dados.bin\" usa o método de compressão " + c.named + ", que não é suportado");
    }
    EXPECT_EQ(Verdict({{"segredo.txt", "abc", 99, 1}}),
              "\"segredo.txt\" está cifrado (AES), e arquivos cifrados não são suportados");
}

// The data is only good when it inflated to the stated size and CRC-32; a
// zlib failure says that it is zlib's and what zlib said.
TEST(EntryInflater, HoldsEveryEntryToItsSizeAndCrc) {
    const std::string text(5000, 'z');
    EXPECT_EQ(Verdict({{"a.txt", text, 8}, {"b.bin", "stored"}}), "");
    EXPECT_EQ(Verdict({{"a.txt", text, 8, 0, 0, "", false, 0, true}}),
              "arquivo ZIP danificado: \"a.txt\" não confere com o seu CRC-32");

    std::vector<TestEntry> spoilt = {{"a.txt", text, 8}};
    auto bytes = WriteArchive(spoilt);
    bytes[30 + 5] = 0xFF;  // the first block header: a block type that does not exist
    EXPECT_EQ(Reason(CheckArchive, bytes),
              "arquivo ZIP danificado: \"a.txt\" tem dados comprimidos inválidos (zlib: Z_DATA_ERROR, invalid block type)");
}

TEST(ArchivePlan, ChecksEveryLocalHeaderBeforeAnythingIsWritten) {
    auto bytes = WriteArchive({{"zuk.exe", "MZ"}, {"dados.txt", "abc"}});
    const std::size_t second = 30 + 7 + 2;  // past the first local header and its name and data
    bytes[second + 8] = 8;                  // the method in the second local header
    EXPECT_EQ(Reason(PlanArchive, bytes),
              "arquivo ZIP danificado: o cabeçalho local de \"dados.txt\" não confere com o diretório central");
}

}  // namespace
}  // namespace zuk::zip
