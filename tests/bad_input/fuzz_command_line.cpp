// Fuzz target for the road from a Windows-style command line to what the
// Linux launcher would start: splitting and resolving, never starting.
//
// The input is one command line; each "%M%" in it stands for a scratch
// folder laid out like a medium (Linux tools beside Windows ones, scripts,
// files without execute bits), whose bin/ is the only search path, so that
// inputs reach real files wherever the folder lies. Whatever the bytes,
// these must hold, else the target aborts:
// - no argument and no program holds a NUL (it would cut the text short on
//   its way into execve, silently);
// - the arguments, quoted again by the Windows rules, split back to
//   themselves, alone and behind the program in quotes;
// - resolution either gives a file that runs natively, absolute or the
//   relative path the line itself spelled (or its native sibling, without
//   ".exe"), with the split arguments unchanged behind it, or throws
//   PlatformError with a message. Nothing else may come out: no shell, no
//   rewritten argument, no other exception.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/interfaces/Platform.h"
#include "backends/posix/CommandLineSplit.h"
#include "backends/posix/PosixPath.h"
#include "backends/posix/ProgramResolver.h"
#include "support/WindowsQuoting.h"
#include "libs/text/AsciiCase.h"

namespace zuk::fuzz {
namespace {

using namespace std::string_view_literals;
using test::JoinForWindows;

constexpr std::string_view kMediumToken = "%M%";
constexpr std::string_view kExe = ".exe";
constexpr std::string_view kElf = "\177ELF\2\1\1\0"sv;
constexpr std::string_view kScript = "#!/bin/sh\nexit 0\n";
constexpr std::string_view kWindowsProgram = "MZ\x90\0\3\0"sv;

struct MediumFile {
    std::string_view path;
    std::string_view content;
    mode_t mode;
};

// Each rule of the resolver has a file here that takes it.
constexpr MediumFile kMediumFiles[] = {
    {"bin/xdg-open", kScript, 0755},                     // opens documents for notepad.exe and iexplore.exe
    {"bin/unzip", kElf, 0755},                           // found by name
    {"bin/tool.exe", kWindowsProgram, 0755},             // found by name, but not native
    {"Utils/unzip.exe", kWindowsProgram, 0755},          // a Windows program with its Linux sibling
    {"Utils/unzip", kElf, 0755},                         // ... and that sibling
    {"Utils/Prolog 5.6.57.exe", kWindowsProgram, 0644},  // blanks in the name, script sibling
    {"Utils/Prolog 5.6.57", kScript, 0755},              // ... and that sibling
    {"Utils/noexec", kElf, 0644},                        // native but not executable
    {"Utils/lone.exe", kWindowsProgram, 0755},           // no sibling
    {"Readme.txt", "Zukora\n", 0644},                    // a document
    {"Simulador/doc/index.html", "<html></html>\n", 0644},
};

class ScratchMedium {
public:
    ScratchMedium() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zuk-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        for (const MediumFile& file : kMediumFiles) {
            const std::filesystem::path path = folder_ + "/" + std::string(file.path);
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << file.content;
            ::chmod(path.c_str(), file.mode);
        }
    }
    ~ScratchMedium() { Remove(); }
    ScratchMedium(const ScratchMedium&) = delete;
    ScratchMedium& operator=(const ScratchMedium&) = delete;

    // Also called on the way to abort(), which runs no destructors.
    void Remove() const {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string SearchPath() const { return folder_ + "/bin"; }

    std::string Expand(std::string_view input) const {
        std::string line;
        for (auto at = input.find(kMediumToken); at != std::string_view::npos; at = input.find(kMediumToken)) {
            line.append(input.substr(0, at)).append(folder_);
            input.remove_prefix(at + kMediumToken.size());
        }
        return line.append(input);
    }

private:
    std::string folder_;
};

const ScratchMedium& Medium() {
    static const ScratchMedium medium;
    return medium;
}

std::string Visible(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

[[noreturn]] void Broken(std::string_view what, std::string_view line, std::string_view detail = {}) {
    std::fprintf(stderr, "broken: %.*s\n  line: %s\n", static_cast<int>(what.size()), what.data(),
                 Visible(line).c_str());
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", Visible(detail).c_str());
    Medium().Remove();
    std::abort();
}

bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

void CheckArguments(const std::vector<std::string>& arguments, std::string_view line) {
    for (const std::string& argument : arguments)
        if (HasNul(argument)) Broken("an argument holds a NUL", line, argument);
    for (const bool always : {false, true}) {
        const std::string again = JoinForWindows(arguments, always);
        if (SplitArguments(again) != arguments) Broken("quoted again, the arguments split differently", line, again);
    }
}

void CheckCommandLine(const SplitLine& split, std::string_view line) {
    if (HasNul(split.program)) Broken("the program holds a NUL", line, split.program);
    CheckArguments(split.arguments, line);
    // A quoted program ends at the next quote, so only one without quotes
    // can be quoted again.
    if (split.program.find('"') != std::string::npos) return;
    const std::string again = '"' + split.program + "\" " + JoinForWindows(split.arguments, false);
    const SplitLine back = SplitCommandLine(again);
    if (back.program != split.program || back.arguments != split.arguments)
        Broken("the program quoted again splits differently", line, again);
}

void CheckPlan(const LaunchPlan& plan, const SplitLine& split, std::string_view line) {
    if (plan.file.empty()) Broken("resolved to no file", line);
    if (plan.argv.empty() || plan.argv.front() != plan.file) Broken("argv[0] is not the file started", line, plan.file);
    if (HasNul(plan.file)) Broken("the file to start holds a NUL", line, plan.file);
    // A relative path is taken from the current folder, as Windows takes it;
    // it must be the line's own program or that program's native sibling.
    const std::string spelled = ToPosixPath(split.program);
    const bool spelledByLine = plan.file == spelled || (text::EndsWithIgnoringAsciiCase(spelled, kExe) &&
                                                        plan.file == spelled.substr(0, spelled.size() - kExe.size()));
    if (plan.file.front() != '/' && !spelledByLine)
        Broken("the file to start is a relative path the line did not spell", line, plan.file);
    if (const auto why = WhyNotRunnable(plan.file)) Broken("the file to start does not run natively", line, *why);
    std::vector<std::string> expected;
    for (const std::string& argument : split.arguments) expected.push_back(ToPosixPath(argument));
    if (!std::equal(plan.argv.begin() + 1, plan.argv.end(), expected.begin(), expected.end()))
        Broken("the arguments reach the program changed", line);
}

}  // namespace
}  // namespace zuk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuk;
    using namespace zuk::fuzz;
    const ScratchMedium& medium = Medium();
    const std::string line = medium.Expand(std::string_view(reinterpret_cast<const char*>(data), size));

    CheckArguments(SplitArguments(line), line);
    const SplitLine split = SplitCommandLine(line);
    CheckCommandLine(split, line);

    try {
        CheckPlan(PlanLaunch(line, medium.SearchPath()), split, line);
    } catch (const PlatformError& error) {
        if (std::string_view(error.what()).empty()) Broken("PlatformError without a message", line);
    }
    return 0;
}
