// How the tool ends: one status per kind of failure, and the one line that
// tells the user why.
#pragma once

#include <windows.h>

#include <string>

#include "../common/WinText.h"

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

// A place that could not be written, with the system's reason for the call
// that failed (its code read before any text is built).
[[noreturn]] inline void FailWrite(const std::wstring& shown, DWORD code) {
    Fail(kCannotWrite, L"não foi possível gravar \"" + shown + L"\": " + medium::SystemReason(code));
}

}  // namespace zuk::unzip
