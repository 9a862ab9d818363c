// Test stand-in for every program the launcher starts. It appends one line
// to the UTF-8 file named by ZUK_RECORD_LOG, tab-separated:
//   exe=<own path>  show=<wShowWindow>  useshow=<0|1>  cmd=<command line>
// The command line comes last and exactly as the process received it.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring OwnPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t logPath[32768];
    if (!GetEnvironmentVariableW(L"ZUK_RECORD_LOG", logPath, 32768)) return 2;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const bool useShow = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;

    const std::string line = "exe=" + Utf8(OwnPath()) + "\tshow=" + std::to_string(startup.wShowWindow) +
                             "\tuseshow=" + (useShow ? "1" : "0") + "\tcmd=" + Utf8(GetCommandLineW()) + "\n";

    // One write to a file opened for appending keeps records whole even when
    // two recorders run at once.
    HANDLE log = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return 3;
    DWORD written = 0;
    const BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
    return ok && written == line.size() ? 0 : 4;
}
