/*
 * Walks from the target down to each planned entry's place and throws at the first thing that
 * stands in the way, making and moving nothing itself. RelativePath builds the partial paths here
 * and for the unpacking and placing steps, so all of them name a place alike.
 */
#include "medium/unzip/TheWayIn.h"

#include <set>

#include "libs/zip/ArchiveTexts.h"
#include "libs/text/PathNames.h"
#include "medium/unzip/Failure.h"

namespace zuk::unzip {

// `parts` must not exceed the entry's own count: a, b, c with 2 parts gives a/b, and 0 gives an
// empty path.
std::string RelativePath(const zip::PlannedEntry& item, std::size_t parts, char separator) {
    std::string path;
    for (std::size_t i = 0; i < parts; ++i) {
        if (i) path += separator;
        path += item.path.parts[i];
    }
    return path;
}

void CheckTheWayIn(UnzipSystem& system, const std::string& target, const std::string& shown,
                   const zip::ArchivePlan& plan) {
    const char sep = system.Separator();
    const auto refuseLink = [](const std::string& where) {
        Fail(kCannotWrite, "\"" + where + "\" é uma junção ou ligação simbólica, que levaria arquivos para fora da "
                           "pasta de destino; " + std::string(zip::kNothingUnpacked));
    };
    const Found top = system.Examine(target, shown);
    if (top == Found::Link) refuseLink(shown);
    if (top == Found::File) FailNotAFolder(shown);
    if (top == Found::Nothing) return;  // nothing below it either

    // Folders already seen, by their path; a folder that is not there ends
    // the walk, since nothing can be below it.
    std::set<std::string> folders;
    for (const zip::PlannedEntry& item : plan.entries) {
        const std::size_t count = item.path.parts.size();
        for (std::size_t n = 1; n <= count; ++n) {
            const std::string relative = RelativePath(item, n, sep);
            // For the file a/b.txt, a must be a folder (n 1 of 2) and a/b.txt must not be one (n 2
            // of 2), if they are there.
            const bool folderHere = n < count || item.path.isFolder;
            if (folderHere && folders.contains(relative)) continue;
            const std::string place = text::JoinPath(shown, relative, sep);
            const Found found = system.Examine(text::JoinPath(target, relative, sep), place);
            if (found == Found::Link) refuseLink(place);
            if (found == Found::Nothing) break;
            if (folderHere && found == Found::File) FailNotAFolder(place);
            if (!folderHere && found == Found::Folder) FailIsAFolder(place);
            // Only folders that passed are remembered; a file's own place is examined for each
            // entry.
            if (folderHere) folders.insert(relative);
        }
    }
}

}  // namespace zuk::unzip
