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

// The failures that each system's part meets in its own calls, worded here
// once for both. `shown` is the path as the user gave it; `systemReason` is
// the system's reason for the call that failed.

// A place that could not be written.
[[noreturn]] inline void FailWrite(const std::string& shown, const std::string& systemReason) {
    Fail(kCannotWrite, "não foi possível gravar \"" + shown + "\": " + systemReason);
}

// A place on the way into the target that could not be looked at.
[[noreturn]] inline void FailExamine(const std::string& shown, const std::string& systemReason) {
    Fail(kCannotWrite, "não foi possível examinar \"" + shown + "\": " + systemReason);
}

// A target folder whose full name cannot be had.
[[noreturn]] inline void FailFolderUnusable(const std::string& folder, const std::string& systemReason) {
    Fail(kCannotWrite, "a pasta \"" + folder + "\" não pode ser usada: " + systemReason);
}

// A place on the way that is a file where a folder must be, or the reverse.
[[noreturn]] inline void FailNotAFolder(const std::string& shown) {
    Fail(kCannotWrite, "\"" + shown + "\" já existe e não é uma pasta");
}
[[noreturn]] inline void FailIsAFolder(const std::string& shown) {
    Fail(kCannotWrite, "\"" + shown + "\" já existe e é uma pasta");
}

// The archive could not be opened, or read.
[[noreturn]] inline void FailOpenArchive(const std::string& shown, const std::string& systemReason) {
    Fail(kCannotReadArchive, "não foi possível abrir \"" + shown + "\": " + systemReason);
}
[[noreturn]] inline void FailReadArchive(const std::string& shown, const std::string& systemReason) {
    Fail(kCannotReadArchive, "não foi possível ler \"" + shown + "\": " + systemReason);
}

// The archive ended before a part its directory points at.
[[noreturn]] inline void FailArchiveCut(const std::string& shown) {
    Fail(kCannotReadArchive, "\"" + shown + "\" terminou antes do esperado");
}

}  // namespace zuk::unzip
