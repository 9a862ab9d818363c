// How the tool ends: one status per kind of failure, and the one line that
// tells the user why.
#pragma once

#include <string>

namespace zuk::unzip {

enum ExitStatus : int {
    kSuccess = 0,
    kUsage = 1,
    kCannotReadArchive = 2,
    kBadArchive = 3,  // damaged, unsupported, or an entry refused
    kCannotWrite = 4,
};

struct Failure {
    ExitStatus status;
    std::wstring reason;
};

[[noreturn]] inline void Fail(ExitStatus status, const std::wstring& reason) {
    throw Failure{status, reason};
}

}  // namespace zuk::unzip
