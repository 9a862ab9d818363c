/*
 * Finds a path on the medium one name at a time and words what is wrong with it. PathParts splits
 * the path, Locate lists each folder on the way and compares its names ever more loosely, and
 * FileProblem turns the worst match into a message or, when all names match, checks that a regular
 * file is there. Locate and FileProblem must be given the same view and parts. FileHead and
 * IsWindowsProgram serve the later look at the contents.
 */
#include "tools/medium-check/MediumTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "tools/medium-check/NameFolding.h"
#include "libs/posix/UniqueFd.h"
#include "libs/text/PathNames.h"
#include "libs/text/WindowsNameKey.h"
#include "libs/posix/ErrnoText.h"

namespace zuk::mediumcheck {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// A folder that cannot be opened gives no names, so whatever is sought in it, or below a plain
// file, counts as missing.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());  // the same answer whatever order the folder keeps
    return names;
}

// How one name of a path is found in a folder, with the name as it is there.
NameMatch MatchName(System system, const std::vector<std::string>& names, const std::string& wanted, std::string& found) {
    // Stores the first name that passes the test and leaves the result untouched when none does.
    const auto pick = [&](auto&& equal) {
        const auto it = std::find_if(names.begin(), names.end(), equal);
        if (it == names.end()) return false;
        found = *it;
        return true;
    };
    // The strictest test comes first: with both "Setup" and "setup" in a folder, the one asked for
    // is taken. If only "setup" is there, a search for "Setup" gives Same for Windows and
    // OtherCase for Linux.
    if (pick([&](const std::string& n) { return n == wanted; })) return NameMatch::Same;
    const std::string wantedCase = text::WindowsNameKey(wanted);
    if (pick([&](const std::string& n) { return text::WindowsNameKey(n) == wantedCase; }))
        return system == System::Windows ? NameMatch::Same : NameMatch::OtherCase;
    // The accent key folds case too, so a name that differs in both is reported as OtherAccents.
    const std::string wantedAccents = FoldAccents(wanted);
    if (pick([&](const std::string& n) { return FoldAccents(n) == wantedAccents; })) return NameMatch::OtherAccents;
    return NameMatch::Missing;
}

}  // namespace

std::vector<std::string> PathParts(std::string_view relative) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // In "Utils//unzip" the parts end at 5, 6 and 12; the one at 6 is empty and dropped, and start
    // becomes 13, past the size of 12, which ends the loop.
    while (start <= relative.size()) {
        auto end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        if (end > start) parts.emplace_back(relative.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ShowPath(System system, const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += system == System::Windows ? '\\' : '/';
        text += part;
    }
    return text;
}

Located Locate(const View& view, const std::vector<std::string>& parts) {
    Located located;
    // Without any parts this stays Same and the path is the root, which FileProblem then reports
    // as a folder.
    located.match = NameMatch::Same;
    std::string folder = view.root;
    for (const std::string& part : parts) {
        std::string found;
        const NameMatch match = MatchName(view.system, FolderNames(folder), part, found);
        if (match == NameMatch::Missing) {
            located.match = NameMatch::Missing;
            located.path.clear();
            return located;
        }
        located.found.push_back(found);
        // Keeps the worst match so far and relies on the order of NameMatch: a folder in another
        // case followed by an exact file name gives OtherCase.
        located.match = std::max(located.match, match);
        // Goes on with the name as stored, because the wanted spelling may not open on this
        // machine.
        folder = text::JoinPath(folder, found, text::kPosixSeparator);
    }
    located.path = folder;
    return located;
}

std::string FileProblem(const View& view, const std::vector<std::string>& parts, const Located& located) {
    const std::string expected = ShowPath(view.system, parts);
    switch (located.match) {
        case NameMatch::Missing: return "falta " + expected;
        case NameMatch::OtherCase:
            return expected + ": na mídia como " + ShowPath(view.system, located.found) + " (caixa diferente)";
        case NameMatch::OtherAccents:
            return expected + ": na mídia como " + ShowPath(view.system, located.found) + " (acentos diferentes)";
        case NameMatch::Same: break;
    }
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target and a dangling one gives the
    // error text.
    if (::stat(located.path.c_str(), &info) != 0) return expected + ": " + ErrnoText(errno);
    if (S_ISDIR(info.st_mode)) return expected + " é uma pasta, não um arquivo";
    if (!S_ISREG(info.st_mode)) return expected + " não é um arquivo comum";
    return {};
}

std::string FileHead(const std::string& path, std::size_t count) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return {};
    std::string head(count, '\0');
    std::size_t got = 0;
    // One read may deliver less than asked, so it repeats until the count is reached, the file
    // ends or an error stops it; bytes already read are kept.
    while (got < count) {
        const ssize_t n = ::read(file.Get(), head.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    return head;
}

bool IsWindowsProgram(std::string_view head) { return head.substr(0, 2) == "MZ"; }

}  // namespace zuk::mediumcheck
