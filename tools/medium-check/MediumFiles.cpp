/*
 * Checks the autorun files, the two launchers and the lengths of the names on the medium, and
 * returns the findings as three rows. CheckMediumFiles fills the cells of those rows from one
 * helper each. The helpers that need a certain file look it up through NeedFile, which records the
 * need and hands back the path on this machine when the file is there. They examine the content
 * only when such a path came back, so a missing file gives one finding and no follow-up ones.
 * Findings are collected in SystemResult and not thrown.
 */
#include "tools/medium-check/MediumFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/medium-check/AutorunFiles.h"
#include "tools/medium-check/NameFolding.h"
#include "tools/medium-check/ProgramChecks.h"
#include "core/interfaces/CommandLineRule.h"

namespace zuk::mediumcheck {

namespace {

// A file that cannot be opened reads as empty text here, without an error of its own.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file the medium itself needs; `found` receives its path on this machine
// when it is there.
FileNeed NeedFile(const View& view, std::string_view relative, const char* role, std::string& found) {
    const auto parts = PathParts(relative);
    FileNeed need{role, ShowPath(view.system, parts), true, {}};
    const Located located = Locate(view, parts);
    need.problem = FileProblem(view, parts, located);
    // `found` stays untouched on a problem, so callers pass in an empty string and take a
    // non-empty one as proof that the file was located.
    if (need.problem.empty()) found = located.path;
    return need;
}

// A file that autorun.inf names, relative to the medium's root.
void NeedNamedByAutorun(const View& view, const std::map<std::string, std::string>& keys, const std::string& key,
                        const std::string& file, const char* role, SystemResult& result) {
    if (keys.find(key) == keys.end()) {
        result.problems.push_back("autorun.inf não tem a chave " + key + "=");
        return;
    }
    // The key is there, but its value, or the file name taken out of it, is empty; there is
    // nothing to look up.
    if (file.empty()) {
        result.problems.push_back("autorun.inf: " + key + "= está vazia");
        return;
    }
    std::string ignored;
    FileNeed need = NeedFile(view, file, role, ignored);
    if (!need.problem.empty()) need.problem = "autorun.inf, " + key + "=: " + need.problem;
    result.files.push_back(std::move(need));
}

SystemResult CheckAutorunInf(const View& view) {
    SystemResult result;
    std::string inf;
    result.files.push_back(NeedFile(view, "autorun.inf", "arquivo", inf));
    // Without the file, both keys would be reported as missing as well.
    if (inf.empty()) return result;
    const auto keys = AutorunKeys(ReadWhole(inf));
    const auto open = keys.find("open");
    const auto icon = keys.find("icon");
    // The "" for an absent key keeps end() from being dereferenced; NeedNamedByAutorun looks the
    // key up again and reports it as missing before it looks at the file name.
    NeedNamedByAutorun(view, keys, "open", open == keys.end() ? "" : FindProgramPart(open->second).program,
                       "programa", result);
    NeedNamedByAutorun(view, keys, "icon", icon == keys.end() ? "" : IconFile(icon->second), "ícone", result);
    return result;
}

SystemResult CheckAutorunSh(const View& view) {
    SystemResult result;
    std::string script;
    result.files.push_back(NeedFile(view, "autorun.sh", "arquivo", script));
    if (!script.empty() && !ScriptStartsSetup(ReadWhole(script))) result.problems.push_back("autorun.sh não inicia Setup");
    return result;
}

SystemResult CheckProgram(const View& view, std::string_view name) {
    SystemResult result;
    std::string file;
    FileNeed need = NeedFile(view, name, "programa", file);
    // A non-empty `file` means that need.problem is still empty, so this assignment overwrites no
    // finding.
    if (!file.empty())
        need.problem = view.system == System::Windows ? WindowsProgramProblem(file, need.path)
                                                      : LinuxProgramProblem(file, need.path);
    result.files.push_back(std::move(need));
    return result;
}

// Every name on the medium, from the tree with the full names (Rock Ridge
// in an image): Joliet cuts what is longer, so Windows would look for a
// name the medium does not hold.
SystemResult CheckNameLengths(const View& fullNames) {
    namespace fs = std::filesystem;
    SystemResult result;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(fullNames.root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Folders are walked too, and the last name alone is measured, so a long folder name is
        // not reported again for what it holds. The limit itself passes: 64 letters are fine,
        // while 63 letters and one character beyond U+FFFF make 63 + 2 = 65 units and are
        // reported.
        if (Utf16Length(name) > kJolietNameLimit) {
            const std::string relative = fs::relative(it->path(), fullNames.root, error).string();
            result.problems.push_back("nome com " + std::to_string(Utf16Length(name)) +
                                      " caracteres, mais que os 64 do Joliet: " +
                                      ShowPath(System::Windows, PathParts(relative)));
        }
    }
    // A failed step ends the walk; it is told as a problem so that a partial walk does not pass
    // for a complete one.
    if (error) result.problems.push_back("não foi possível ler todos os nomes da mídia: " + error.message());
    return result;
}

}  // namespace

std::vector<Row> CheckMediumFiles(const Medium& medium, const CarriedMenus& menus) {
    SystemResult notForLinux;
    notForLinux.applies = false;
    SystemResult setupExe = CheckProgram(medium.windows, "Setup.exe");
    SystemResult setup = CheckProgram(medium.linux, "Setup");
    // Menu findings join the launcher's own problems and not its FileNeed, so they stand beside a
    // missing or broken file instead of replacing that finding.
    setupExe.problems.insert(setupExe.problems.end(), menus.windowsProblems.begin(), menus.windowsProblems.end());
    setup.problems.insert(setup.problems.end(), menus.linuxProblems.begin(), menus.linuxProblems.end());
    // The names are read from the Linux view but told in the Windows column, since Windows is the
    // system that would miss them.
    return {
        {"autorun", "autorun", "", CheckAutorunInf(medium.windows), CheckAutorunSh(medium.linux)},
        {"Setup", "Setup", "", std::move(setupExe), std::move(setup)},
        {"nomes", "nomes longos", "", CheckNameLengths(medium.linux), notForLinux},
    };
}

}  // namespace zuk::mediumcheck
