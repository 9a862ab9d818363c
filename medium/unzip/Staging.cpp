/*
 * Chooses and makes the staging folder, then carries its files into the target. The constructor
 * settles targetIsNew_, which decides how PlaceInto works: one move of the whole folder, or a move
 * for each file with a list of steps to undo. path_ names the staging folder still to be removed;
 * the destructor acts on it, so PlaceInto must come after the last file is written and before the
 * object goes.
 */
#include "medium/unzip/Staging.h"

#include <vector>

#include "libs/text/PathNames.h"
#include "medium/unzip/Failure.h"
#include "medium/unzip/TheWayIn.h"

namespace zuk::unzip {

namespace {

// Makes a folder of its own with a name not yet taken: base, base-2, ...
bool MakeFreshFolder(UnzipSystem& system, const std::string& base, std::string& made, std::string& reason) {
    // Only a taken name leads to the next try, up to base-99; another failure ends the search at
    // once.
    for (int n = 1; n < 100; ++n) {
        made = n == 1 ? base : base + "-" + std::to_string(n);
        const Outcome outcome = system.MakeFolder(made);
        if (outcome.Ok()) return true;
        reason = outcome.reason;
        if (outcome.kind != Outcome::AlreadyThere) return false;
    }
    return false;
}

}  // namespace

void MakeFolderPath(UnzipSystem& system, const std::string& path, const std::string& shown) {
    // Levels at or above the root cannot be made and need not be; the first
    // missing level that could not be made tells why the last one cannot.
    const char sep = system.Separator();
    std::string firstFailure;
    // The search starts past the root: for /a/b/c with a root length of 1 the loop tries /a and
    // /a/b, and leaves the last level to the call below it. A level that fails does not stop the
    // loop.
    for (std::size_t at = path.find(sep, system.RootLength(path)); at != std::string::npos; at = path.find(sep, at + 1)) {
        const std::string level = path.substr(0, at);
        if (system.Exists(level)) continue;
        const Outcome outcome = system.MakeFolder(level);
        if (outcome.kind != Outcome::Done && outcome.kind != Outcome::AlreadyThere && firstFailure.empty())
            firstFailure = outcome.reason;
    }
    const Outcome outcome = system.MakeFolder(path);
    if (outcome.Ok()) return;
    if (outcome.kind == Outcome::AlreadyThere && system.Examine(path, shown) == Found::Folder) return;
    if (outcome.kind == Outcome::AlreadyThere) FailNotAFolder(shown);
    // PathMissing only says that a level above is absent, so the reason kept from the loop tells
    // more.
    FailWrite(shown, outcome.kind == Outcome::PathMissing && !firstFailure.empty() ? firstFailure : outcome.reason);
}

Staging::Staging(UnzipSystem& system, const std::string& target, const std::string& shown)
    : system_(system), target_(target), shown_(shown) {
    const std::string parent = system.ParentFolder(target);
    targetIsNew_ = system.Examine(target, shown) == Found::Nothing;
    const std::string tag = ".unzip-" + system.ProcessTag();
    std::string reason;
    if (!parent.empty()) {
        const std::string shownParent = system.ShownParent(shown);
        if (system.Examine(parent, shownParent) == Found::Nothing) MakeFolderPath(system, parent, shownParent);
        // With target /x/out and process tag 77 this is /x/out.unzip-77. If it cannot be made, a
        // target that exists may still take the staging folder inside.
        if (MakeFreshFolder(system, target + tag, path_, reason)) return;
        if (targetIsNew_) FailWrite(shown, reason);
    }
    if (targetIsNew_) {  // a root, which has no folder beside it
        MakeFolderPath(system, target, shown);
        // The staging folder will lie inside the target and cannot be moved onto it, so PlaceInto
        // must go file by file.
        targetIsNew_ = false;
    }
    // Only the target itself can be written: the staging folder goes inside.
    if (!MakeFreshFolder(system, text::JoinPath(target, tag, system.Separator()), path_, reason)) FailWrite(shown, reason);
}

Staging::~Staging() {
    if (!path_.empty()) system_.RemoveTree(path_);
}

void Staging::PlaceInto(const zip::ArchivePlan& plan) {
    if (!targetIsNew_) return PlaceFileByFile(plan);
    if (const Outcome outcome = system_.Move(path_, target_); !outcome.Ok()) FailWrite(shown_, outcome.reason);
    // The folder now bears the target's name; an empty path leaves the destructor nothing to
    // remove.
    path_.clear();
}

void Staging::PlaceFileByFile(const zip::ArchivePlan& plan) {
    struct Move {
        std::string from;
        std::string to;
    };
    const char sep = system_.Separator();
    std::vector<Move> moves;  // done so far, undone from the last on failure
    std::vector<std::string> madeFolders;
    const std::string kept = text::JoinPath(path_, "~anteriores", sep);
    bool keptMade = false;
    std::size_t keptCount = 0;

    const auto undoAndFail = [&](const std::string& shown, const std::string& reason) {
        // Last move first: a new file must leave its place before the old one can return there.
        // Folders follow, deepest first, since they have to be empty to be removed.
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) system_.MoveBack(it->to, it->from);
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) system_.RemoveEmptyFolder(*it);
        FailWrite(shown, reason);
    };
    const auto move = [&](const std::string& from, const std::string& to, const std::string& shown) {
        if (const Outcome outcome = system_.Move(from, to); !outcome.Ok()) undoAndFail(shown, outcome.reason);
        moves.push_back({from, to});
    };

    for (const zip::PlannedEntry& item : plan.entries) {
        const std::size_t count = item.path.parts.size();
        const std::size_t folders = item.path.isFolder ? count : count - 1;
        for (std::size_t n = 1; n <= folders; ++n) {
            const std::string relative = RelativePath(item, n, sep);
            const std::string folder = text::JoinPath(target_, relative, sep);
            const Outcome outcome = system_.MakeFolder(folder);
            if (outcome.Ok()) {
                // Only folders made here are listed, so an undo leaves those that were there
                // before.
                madeFolders.push_back(folder);
                continue;
            }
            if (outcome.kind != Outcome::AlreadyThere) undoAndFail(text::JoinPath(shown_, relative, sep), outcome.reason);
        }
        if (item.path.isFolder) continue;
        const std::string relative = RelativePath(item, sep);
        const std::string final = text::JoinPath(target_, relative, sep);
        const std::string shown = text::JoinPath(shown_, relative, sep);
        if (system_.Examine(final, shown) != Found::Nothing) {
            if (!keptMade) {
                if (const Outcome outcome = system_.MakeFolder(kept); !outcome.Ok()) undoAndFail(shown, outcome.reason);
            }
            keptMade = true;
            // The old file steps aside under a number (1, 2, ...), so files of the same name from
            // different folders do not clash. It goes with the staging folder at the end, unless
            // an undo brings it back first.
            move(final, text::JoinPath(kept, std::to_string(++keptCount), sep), shown);
        }
        move(text::JoinPath(path_, relative, sep), final, shown);
    }
}

}  // namespace zuk::unzip
