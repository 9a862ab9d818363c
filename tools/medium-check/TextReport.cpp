/*
 * Renders a CheckResult as plain text in three parts: a section per row, a table with one column
 * per system, and a closing count of problems. TextReport appends the parts in turn to one string,
 * which the helpers extend by reference. AppendSystem writes the detailed lines, where Verdict
 * words each file, while AppendTable takes only the problems through CellLines. Both align their
 * columns by DisplayWidth.
 */
#include "tools/medium-check/TextReport.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "tools/medium-check/ButtonChecks.h"
#include "tools/medium-check/NameFolding.h"

namespace zuk::mediumcheck {

namespace {

constexpr const char* kNotApplicable = "—";
constexpr const char* kWindowsSystemProgram = "do sistema, não verificado";
constexpr const char* kLinuxSystemProgram = "do sistema: o documento abre com xdg-open; não verificado";

// The verdict beside a file's name, without repeating the name.
std::string Verdict(System system, const FileNeed& file) {
    // A program that belongs to the system is not looked for on the medium, so its problem and
    // detail are not consulted.
    if (!file.onMedium) return system == System::Windows ? kWindowsSystemProgram : kLinuxSystemProgram;
    if (file.problem.empty()) return file.detail.empty() ? "ok" : file.detail;
    // The path already stands in the column to the left, so "falta <path>" shrinks to "falta".
    if (file.problem == "falta " + file.path) return "falta";
    return file.problem;
}

// One line per problem, so that a row with several stays narrow.
std::vector<std::string> CellLines(const SystemResult& result) {
    if (!result.applies) return {kNotApplicable};
    auto problems = result.AllProblems();
    if (problems.empty()) return {"ok"};
    return problems;
}

// Counts columns, not bytes: an accented letter takes two bytes in UTF-8 and would otherwise shift
// what follows. The comparison keeps the unsigned subtraction from wrapping when the text is wider
// than the column, which then gets no padding.
std::string PadTo(const std::string& text, std::size_t width) {
    const std::size_t shown = DisplayWidth(text);
    return text + std::string(width > shown ? width - shown : 0, ' ');
}

void AppendSystem(System system, const SystemResult& result, std::string& out) {
    const char* name = system == System::Windows ? "Windows" : "Linux";
    if (!result.applies) return;
    std::size_t roleWidth = 0;
    std::size_t pathWidth = 0;
    for (const FileNeed& file : result.files) {
        roleWidth = std::max(roleWidth, DisplayWidth(file.role));
        pathWidth = std::max(pathWidth, DisplayWidth(file.path));
    }
    bool first = true;
    // Gives the start of a line: the system's name the first time, blanks of the same width
    // afterwards. Clearing first also records that something was printed.
    const auto lead = [&] {
        std::string text = "  " + PadTo(first ? name : "", 9);
        first = false;
        return text;
    };
    for (const FileNeed& file : result.files) {
        out += lead() + PadTo(file.role, roleWidth) + "  " + PadTo(file.path, pathWidth) + "  " + Verdict(system, file) + "\n";
    }
    for (const std::string& problem : result.problems) out += lead() + problem + "\n";
    for (const std::string& note : result.notes) out += lead() + note + "\n";
    // Still true only when there were no files, problems or notes, so the system gets a line of
    // its own all the same.
    if (first) out += lead() + "ok\n";
}

void AppendTable(const CheckResult& result, std::string& out) {
    using Cells = std::array<std::vector<std::string>, 3>;
    std::vector<Cells> table = {{{{""}, {"Windows"}, {"Linux"}}}};
    for (const Row& row : result.rows) table.push_back({{{row.caption}, CellLines(row.windows), CellLines(row.linux)}});
    // The widths need a pass over every line of every cell before the first row can be written.
    std::array<std::size_t, 3> widths{};
    for (const Cells& cells : table)
        for (std::size_t c = 0; c < cells.size(); ++c)
            for (const std::string& line : cells[c]) widths[c] = std::max(widths[c], DisplayWidth(line));
    for (const Cells& cells : table) {
        // A row is as tall as its fullest cell: two Windows problems beside a Linux "ok" take two
        // lines, the second with blank caption and Linux cells.
        const std::size_t height = std::max({cells[0].size(), cells[1].size(), cells[2].size()});
        for (std::size_t l = 0; l < height; ++l) {
            std::string text;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                // The conditional yields a temporary string, and binding it to a const reference
                // keeps it alive until the end of this pass.
                const std::string& piece = l < cells[c].size() ? cells[c][l] : std::string();
                text += c + 1 < cells.size() ? PadTo(piece, widths[c]) + "  " : piece;
            }
            // Removes the padding left by empty last cells. For a line of blanks alone, npos + 1
            // wraps to 0 and the whole text is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            out += text + "\n";
        }
    }
}

}  // namespace

std::string TextReport(const CheckResult& result) {
    std::string out = "Mídia: " + result.medium +
                      (result.image ? " (imagem ISO 9660: nomes Joliet para o Windows, Rock Ridge para o Linux)\n"
                                    : " (pasta)\n");
    out += std::string("Linhas de comando do Windows para a mídia em ") + kWindowsMediumFolder + ", com ProgramFiles em " +
           kWindowsProgramFiles + " e a pasta " + kChosenFolder + " escolhida para descompactar.\n";
    for (const Row& row : result.rows) {
        out += "\n" + row.caption + "\n";
        if (!row.commandLine.empty()) out += "  linha de comando: " + row.commandLine + "\n";
        AppendSystem(System::Windows, row.windows, out);
        AppendSystem(System::Linux, row.linux, out);
    }
    out += "\n";
    AppendTable(result, out);

    // The size_t start value sets the type of the sum; a plain 0 would add up in int.
    const std::size_t problems = std::accumulate(result.rows.begin(), result.rows.end(), std::size_t{0},
                                                 [](std::size_t sum, const Row& row) {
                                                     // The systems are counted separately, so a file
                                                     // missing on both adds 2.
                                                     return sum + row.windows.AllProblems().size() + row.linux.AllProblems().size();
                                                 });
    out += "\n";
    out += problems == 0 ? "Tudo certo: todos os botões funcionam nos dois sistemas.\n"
                         : std::to_string(problems) + (problems == 1 ? " problema encontrado.\n" : " problemas encontrados.\n");
    return out;
}

}  // namespace zuk::mediumcheck
