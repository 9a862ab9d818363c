#include "tools/medium-check/MediumSource.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <memory>
#include <sstream>
#include <vector>

#include "tools/medium-check/ExternalTool.h"
#include "tools/medium-check/Interruption.h"
#include "libs/posix/UniqueFd.h"
#include "libs/posix/ErrnoText.h"
#include "libs/text/PathNames.h"

namespace zuk::mediumcheck {

namespace {

// The primary volume descriptor of ISO 9660 sits in sector 16 and carries
// "CD001" behind its type byte.
constexpr off_t kVolumeDescriptorOffset = 16 * 2048;
constexpr std::string_view kIsoStandardId = "CD001";

constexpr const char* kNeitherFolderNorImage = ": não é uma pasta nem uma imagem ISO 9660";

std::string Reason(int error) {
    switch (error) {
        case ENOENT: return "não existe";
        case EACCES: return "sem permissão de leitura";
        case ENOTDIR: return "um dos nomes do caminho não é uma pasta";
        default: return ErrnoText(error);
    }
}

std::string AbsolutePath(const std::string& given) {
    std::unique_ptr<char, decltype(&::free)> resolved(::realpath(given.c_str(), nullptr), &::free);
    if (!resolved) throw MediumUnreadable(given + ": " + Reason(errno));
    return resolved.get();
}

void ExpectIsoImage(const std::string& path, const std::string& given) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) throw MediumUnreadable(given + ": " + Reason(errno));
    std::array<char, 6> id{};
    const ssize_t got = ::pread(file.Get(), id.data(), id.size(), kVolumeDescriptorOffset);
    if (got < 0) throw MediumUnreadable(given + ": " + Reason(errno));
    if (got != static_cast<ssize_t>(id.size()) || std::string_view(id.data() + 1, 5) != kIsoStandardId)
        throw MediumUnreadable(given + kNeitherFolderNorImage);
}

// xorriso takes an image whose directories it cannot find for an empty
// one it may write to, and says so only as a warning.
constexpr std::string_view kBlankImageNote = "Creating blank image";

// The line of xorriso's output that says why it gave up.
std::string XorrisoReason(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.find("FAILURE") != std::string::npos || line.find("SORRY") != std::string::npos ||
            line.find(kBlankImageNote) != std::string::npos)
            return "xorriso: " + line;
        if (!line.empty()) last = line;
    }
    return last.empty() ? "xorriso terminou com erro" : "xorriso: " + last;
}

// Which of the image's trees to read, and how to show plain ISO 9660 names
// when that tree is absent: Windows shows them as stored (upper case),
// Linux's isofs lowers them.
struct TreeChoice {
    const char* readFs;
    const char* ecma119Map;
    const char* folder;
};
constexpr TreeChoice kWindowsTree = {"norock", "stripped", "windows"};
constexpr TreeChoice kLinuxTree = {"nojoliet", "lowercase", "linux"};

std::string Extract(const std::string& image, const std::string& given, const ScratchFolder& scratch,
                    const TreeChoice& tree) {
    const std::string target = text::JoinPath(scratch.Path(), tree.folder, text::kPosixSeparator);
    const std::vector<std::string> argv = {
        // A file that cannot be restored (SORRY) would leave the views incomplete.
        ZUK_XORRISO, "-no_rc", "-abort_on", "FAILURE", "-return_with", "SORRY", "32",
        "-osirrox", "on:auto_chmod_on", "-read_fs", tree.readFs, "-ecma119_map", tree.ecma119Map,
        "-indev", image, "-extract", "/", target,
    };
    ToolOutcome outcome;
    try {
        outcome = RunTool(argv, scratch.Path() + "/xorriso.log");
    } catch (const std::exception& error) {
        throw MediumUnreadable(given + ": xorriso não pôde ser iniciado: " + error.what());
    }
    StopIfInterrupted();
    if (outcome.exitStatus != 0 || outcome.output.find(kBlankImageNote) != std::string::npos)
        throw MediumUnreadable(given + ": imagem ilegível; " + XorrisoReason(outcome.output));
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw MediumUnreadable(given + ": a imagem não tem conteúdo legível");
    return target;
}

}  // namespace

Medium OpenMedium(const std::string& given) {
    const std::string path = AbsolutePath(given);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw MediumUnreadable(given + ": " + Reason(errno));

    Medium medium;
    if (S_ISDIR(info.st_mode)) {
        if (::access(path.c_str(), R_OK | X_OK) != 0) throw MediumUnreadable(given + ": " + Reason(errno));
        medium.windows = {System::Windows, path};
        medium.linux = {System::Linux, path};
        return medium;
    }
    if (!S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode))
        throw MediumUnreadable(given + kNeitherFolderNorImage);

    ExpectIsoImage(path, given);
    medium.image = true;
    try {
        medium.extraction = std::make_unique<ScratchFolder>();
    } catch (const std::exception& error) {
        throw MediumUnreadable(given + ": " + error.what());
    }
    medium.windows = {System::Windows, Extract(path, given, *medium.extraction, kWindowsTree)};
    medium.linux = {System::Linux, Extract(path, given, *medium.extraction, kLinuxTree)};
    return medium;
}

}  // namespace zuk::mediumcheck
