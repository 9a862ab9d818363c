/*
 * Turns a Windows-style command line into a file that this system can start, plus its argument
 * vector. PlanLaunch splits the line and converts its separators, then ResolveProgram tries
 * candidates in order: the named program itself, its sibling without .exe when a folder was given,
 * and the desktop's opener if the program is a known document viewer. WhyNotRunnable judges every
 * candidate, and the first that passes wins. When none does, a PlatformError carries the reason.
 */
#include "backends/posix/ProgramResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "core/interfaces/CommandLineRule.h"
#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"
#include "backends/posix/CommandLineSplit.h"
#include "libs/posix/ErrnoText.h"
#include "backends/posix/PosixPath.h"
#include "libs/posix/UniqueFd.h"
#include "libs/text/AsciiCase.h"
#include "libs/text/PathNames.h"

namespace zuk {

namespace {

constexpr std::string_view kExeSuffix = ".exe";

// Programs the launcher names only to show a document; whatever their folder,
// the desktop's default application for the document takes their place.
constexpr std::array<std::string_view, 2> kDocumentViewers = {"notepad.exe", "iexplore.exe"};
constexpr const char* kDefaultApplicationOpener = "xdg-open";

// Magic numbers of files the kernel starts by itself.
constexpr std::array<std::string_view, 2> kNativeMagics = {"\177ELF", "#!"};

bool StartsWithNativeMagic(std::string_view head) {
    // substr stops at the end of head, so a file shorter than the magic simply does not match.
    for (std::string_view magic : kNativeMagics)
        if (head.substr(0, magic.size()) == magic) return true;
    return false;
}

bool IsDocumentViewer(std::string_view program) {
    const std::string_view name = FileNamePart(program);
    for (std::string_view viewer : kDocumentViewers)
        if (text::EqualsIgnoringAsciiCase(name, viewer)) return true;
    return false;
}

LaunchPlan PlanFor(const std::string& file, const std::vector<std::string>& arguments) {
    // The file doubles as argv[0], which by convention names the program; the real arguments
    // follow it.
    LaunchPlan plan{file, {file}};
    plan.argv.insert(plan.argv.end(), arguments.begin(), arguments.end());
    return plan;
}

}  // namespace

// Nothing means runnable; otherwise the text is the reason to show the user.
std::optional<std::string> WhyNotRunnable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return ErrnoText(errno);
    if (S_ISDIR(info.st_mode)) return ErrnoText(EISDIR);
    if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) return kNotRunnableHere;

    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return ErrnoText(errno);
    std::array<char, 4> head{};
    ssize_t got;
    do {
        got = ::read(file.Get(), head.data(), head.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) return ErrnoText(errno);
    // The execute permission is not enough, as some mounts grant it to every file. A Windows
    // program starts with "MZ", so it is refused here and ResolveProgram can go on to its sibling.
    if (!StartsWithNativeMagic(std::string_view(head.data(), static_cast<std::size_t>(got)))) return kNotRunnableHere;
    return std::nullopt;
}

std::optional<std::string> FindOnSearchPath(std::string_view name, std::string_view searchPath) {
    if (name.empty()) return std::nullopt;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing empty entry counts. For "/bin:" (size 5)
    // the first pass sets start to 5, and the second reads an empty folder, which stands for the
    // current one; start is then 6 and the loop ends.
    while (start <= searchPath.size()) {
        auto end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        const std::string_view folder = searchPath.substr(start, end - start);
        const std::string candidate = text::JoinPath(folder.empty() ? "." : folder, name, text::kPosixSeparator);
        if (!WhyNotRunnable(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Utils/unzip.exe gives Utils/unzip; a name without the suffix gives nothing.
std::optional<std::string> NativeSibling(std::string_view program) {
    if (!text::EndsWithIgnoringAsciiCase(program, kExeSuffix)) return std::nullopt;
    return std::string(program.substr(0, program.size() - kExeSuffix.size()));
}

LaunchPlan ResolveProgram(const std::string& program, const std::vector<std::string>& arguments,
                          std::string_view searchPath) {
    if (program.empty()) throw PlatformError(CannotStartText("", kNoProgramNamed));

    std::string reason;
    if (program.find('/') == std::string::npos) {
        if (auto found = FindOnSearchPath(program, searchPath)) return PlanFor(*found, arguments);
        // A bare name is reported as not found even if a file of that name was on the path but
        // could not be run.
        reason = ErrnoText(ENOENT);
    } else if (auto why = WhyNotRunnable(program)) {
        // Kept from the named program, so a failed sibling does not change what the user is told.
        reason = *why;
        if (const auto sibling = NativeSibling(program); sibling && !WhyNotRunnable(*sibling))
            return PlanFor(*sibling, arguments);
    } else {
        return PlanFor(program, arguments);
    }

    // Reached only after the program itself could not be used, so a runnable notepad.exe on the
    // search path still takes precedence. Otherwise notepad.exe "/cd/Readme.txt" becomes xdg-open
    // with /cd/Readme.txt as its argument.
    if (IsDocumentViewer(program)) {
        auto opener = FindOnSearchPath(kDefaultApplicationOpener, searchPath);
        if (!opener)
            throw PlatformError(CannotStartText(kDefaultApplicationOpener, ErrnoText(ENOENT)) + " (" +
                                kOpensDocumentsFor + " " + program + ")");
        return PlanFor(*opener, arguments);
    }
    throw PlatformError(CannotStartText(program, reason));
}

SplitLine ReadLaunchLine(std::string_view commandLine) {
    // Splitting comes before the conversion so that the splitting rule sees the original
    // backslashes.
    SplitLine line = SplitCommandLine(commandLine);
    line.program = ToPosixPath(line.program);
    // Every argument is converted, not just those that are paths, so a backslash cannot reach the
    // program through this route.
    for (std::string& argument : line.arguments) argument = ToPosixPath(argument);
    return line;
}

LaunchPlan PlanLaunch(std::string_view commandLine, std::string_view searchPath) {
    const SplitLine line = ReadLaunchLine(commandLine);
    return ResolveProgram(line.program, line.arguments, searchPath);
}

}  // namespace zuk
