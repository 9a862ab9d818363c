// The line a test program appends when it starts, tab-separated:
//   exe=<own path>  bits=<32|64>  show=<wShowWindow>  useshow=<0|1>  cmd=<command line>
// The command line comes last and exactly as the process received it.
#pragma once

#include <windows.h>

#include <string>

#include "libs/windows/WideText.h"

namespace zuk::test {

inline std::wstring OwnPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// Appends this process's start record to the UTF-8 file at logPath.
inline bool AppendStartRecord(const std::wstring& logPath) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const bool useShow = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    const std::string line = "exe=" + WideToUtf8(OwnPath()) + "\tbits=" + std::to_string(8 * sizeof(void*)) + "\tshow=" + std::to_string(startup.wShowWindow) +
                             "\tuseshow=" + (useShow ? "1" : "0") + "\tcmd=" + WideToUtf8(GetCommandLineW()) + "\n";

    // One write to a file opened for appending keeps records whole even when
    // two programs record at once.
    HANDLE log = CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
    return ok && written == line.size();
}

}  // namespace zuk::test
