#include "tools/medium-check/ButtonChecks.h"

#include <algorithm>
#include <optional>

#include "tools/medium-check/ArchiveCheck.h"
#include "tools/medium-check/ComposingPlatform.h"
#include "tools/medium-check/ProgramChecks.h"
#include "core/actions/DocumentActions.h"
#include "core/actions/UnpackAction.h"
#include "backends/posix/CommandLineSplit.h"
#include "backends/posix/ProgramResolver.h"

namespace zuk::mediumcheck {

namespace {

struct ButtonLines {
    ControlId button;
    std::string windows;  // for a medium at D:\ .
    std::string linux;    // for the medium where this machine sees it
    const char* argumentRole;
    const UnpackLaunch* unpack;  // for an unpacking button: what its archive must hold
};

// The launcher on Linux looks bare names up along the user's PATH. The lines'
// programs on the medium are named by their paths, which no search path
// changes; a medium is judged by what it carries, not by the checking
// machine's programs.
constexpr std::string_view kNoSearchPath = "";

std::vector<ButtonLines> ComposeLines(const Menu& menu, const std::string& linuxRoot) {
    ComposingPlatform windows(kWindowsMediumFolder, kWindowsProgramFiles);
    // Linux has no "ProgramFiles": the launcher there composes with it empty.
    ComposingPlatform linux(linuxRoot, "");
    std::vector<ButtonLines> lines;
    for (const ControlLayout& control : menu.controls) {
        const ButtonAction& action = menu.Action(control.id);
        if (action.kind == ButtonAction::Kind::Document) {
            lines.push_back({control.id, ComposeCommandLine(windows, action.document),
                             ComposeCommandLine(linux, action.document), "documento", nullptr});
        } else if (action.kind == ButtonAction::Kind::Unpack) {
            const std::string target = TargetFolderFor(action.unpack, kChosenFolder);
            lines.push_back({control.id, UnzipCommandLine(windows, action.unpack, target),
                             UnzipCommandLine(linux, action.unpack, target), "arquivo", &action.unpack});
        }
    }
    return lines;  // in the window's order: the menu keeps its controls in tab order
}

// The part of a path behind the medium's folder, when the path lies on the medium.
std::optional<std::string> OnMedium(const std::string& folderWithSeparator, const std::string& path) {
    if (path.size() <= folderWithSeparator.size() || path.compare(0, folderWithSeparator.size(), folderWithSeparator) != 0)
        return std::nullopt;
    return path.substr(folderWithSeparator.size());
}

FileNeed SystemProgram(const std::string& program) { return {"programa", program, false, {}}; }

// Looks for a file the line names and, for the unpacking button's archive,
// checks its contents too.
FileNeed CheckArgumentFile(const View& view, const std::string& relative, const char* role,
                           const UnpackLaunch* unpack, SystemResult& result) {
    const auto parts = PathParts(relative);
    FileNeed need{role, ShowPath(view.system, parts), true, {}};
    const Located located = Locate(view, parts);
    need.problem = FileProblem(view, parts, located);
    if (need.problem.empty() && unpack) CheckUnpackArchive(view, located.path, need.path, unpack->program, result);
    return need;
}

// The line read as the launcher on Windows reads it: its program-part rule,
// then the arguments as the started program's CommandLineToArgvW splits them.
SystemResult CheckOnWindows(const View& view, const ButtonLines& lines) {
    SystemResult result;
    const SplitLine split = SplitCommandLine(lines.windows);
    if (const auto relative = OnMedium(kWindowsMediumFolder, split.program)) {
        const auto parts = PathParts(*relative);
        FileNeed program{"programa", ShowPath(System::Windows, parts), true, {}};
        const Located located = Locate(view, parts);
        program.problem = FileProblem(view, parts, located);
        if (program.problem.empty()) program.problem = WindowsProgramProblem(located.path, program.path);
        result.files.push_back(program);
    } else {
        result.files.push_back(SystemProgram(split.program));
    }
    for (const std::string& argument : split.arguments) {
        if (const auto relative = OnMedium(kWindowsMediumFolder, argument))
            result.files.push_back(CheckArgumentFile(view, *relative, lines.argumentRole,
                                                     lines.unpack, result));
    }
    return result;
}

// The program exactly as the launcher on Linux plans the line's launch; when
// it cannot, the file that was meant (the Linux sibling of a Windows program)
// is examined for the reason.
FileNeed CheckLinuxProgram(const View& view, const std::string& commandLine, const std::string& relative) {
    const std::string root = view.root + "/";
    try {
        const LaunchPlan plan = PlanLaunch(commandLine, kNoSearchPath);
        return {"programa", ShowPath(System::Linux, PathParts(OnMedium(root, plan.file).value_or(plan.file))), true, {}};
    } catch (const PlatformError&) {
    }
    const std::string meant = NativeSibling(relative).value_or(relative);
    const auto parts = PathParts(meant);
    FileNeed need{"programa", ShowPath(System::Linux, parts), true, {}};
    const Located located = Locate(view, parts);
    need.problem = FileProblem(view, parts, located);
    if (need.problem.empty()) need.problem = LinuxProgramProblem(located.path, need.path);
    if (need.problem.empty()) need.problem = need.path + " não pode ser iniciado";
    return need;
}

// The line read as the launcher on Linux reads it (ReadLaunchLine: the same
// rule, "/" for "\"), and the program as the launcher plans it.
SystemResult CheckOnLinux(const View& view, const ButtonLines& lines) {
    SystemResult result;
    const std::string root = view.root + "/";
    const SplitLine read = ReadLaunchLine(lines.linux);
    if (const auto relative = OnMedium(root, read.program))
        result.files.push_back(CheckLinuxProgram(view, lines.linux, *relative));
    else  // shown as the line names it
        result.files.push_back(SystemProgram(SplitCommandLine(lines.linux).program));
    for (const std::string& argument : read.arguments) {
        if (const auto relative = OnMedium(root, argument))
            result.files.push_back(CheckArgumentFile(view, *relative, lines.argumentRole,
                                                     lines.unpack, result));
    }
    return result;
}

}  // namespace

std::vector<Row> CheckButtons(const Medium& medium, const Menu& menu) {
    std::vector<Row> rows;
    for (const ButtonLines& lines : ComposeLines(menu, medium.linux.root)) {
        const ControlLayout& layout = menu.Layout(lines.button);
        rows.push_back({layout.name, layout.caption, lines.windows, CheckOnWindows(medium.windows, lines),
                        CheckOnLinux(medium.linux, lines)});
    }
    return rows;
}

std::vector<std::string> ProgramsOnMedium(const Menu& menu) {
    std::vector<std::string> programs;
    for (const ButtonLines& lines : ComposeLines(menu, "/")) {
        if (lines.unpack) continue;  // the medium's own unzip tool, in Utils
        const auto relative = OnMedium(kWindowsMediumFolder, SplitCommandLine(lines.windows).program);
        if (relative && std::find(programs.begin(), programs.end(), *relative) == programs.end())
            programs.push_back(*relative);
    }
    return programs;
}

}  // namespace zuk::mediumcheck
