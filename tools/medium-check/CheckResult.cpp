/*
 * Derives the verdict from the collected problems alone: one on either system fails the whole
 * check, and a check without rows passes.
 */
#include "tools/medium-check/CheckResult.h"

#include <algorithm>

namespace zuk::mediumcheck {

std::vector<std::string> SystemResult::AllProblems() const {
    std::vector<std::string> all;
    for (const FileNeed& file : files)
        if (!file.problem.empty()) all.push_back(file.problem);
    all.insert(all.end(), problems.begin(), problems.end());
    return all;
}

bool CheckResult::Ok() const {
    return std::all_of(rows.begin(), rows.end(), [](const Row& row) { return row.windows.Ok() && row.linux.Ok(); });
}

}  // namespace zuk::mediumcheck
