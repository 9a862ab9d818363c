// How the unzip tool ends: one status per kind of failure, and the one line
// that tells the user why. The same on both systems; the text is UTF-8.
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
    std::string reason;
};

[[noreturn]] inline void Fail(ExitStatus status, const std::string& reason) {
    throw Failure{status, reason};
}

// A place that could not be written, with the system's reason for the call
// that failed.
[[noreturn]] inline void FailWrite(const std::string& shown, const std::string& systemReason) {
    Fail(kCannotWrite, "não foi possível gravar \"" + shown + "\": " + systemReason);
}

}  // namespace zuk::unzip
