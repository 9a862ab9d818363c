// Test stand-in for the medium's unzip tool, also usable in place of any
// other program the launcher starts. Like the recorder it first appends its
// start record (StartRecord.h) to the UTF-8 file named by ZUK_RECORD_LOG. Then:
//   ZUK_STANDIN_SLEEP_MS  milliseconds to stay running, so that a launcher
//                         that does not wait shows up;
//   ZUK_STANDIN_GO        a file to wait for before going on: the test says
//                         when the program may end, whatever the machine's pace;
//   "... ARCHIVE -d FOLDER"  when the command line ends so, creates FOLDER and
//                         "unpacks" by copying ARCHIVE to FOLDER\zuk.exe (the
//                         test medium's archive is a recorder, so the unpacked
//                         simulator records its own start);
//   ZUK_UNZIP_MODE=nothing  leaves the folder alone, as a tool that failed;
//   ZUK_UNZIP_MODE=fail  leaves the folder alone and ends with status 3, as
//                         the medium's tool does for a damaged archive;
//   ZUK_STANDIN_DONE      a file created last, once all of the above is done.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "tests/windows_programs/StartRecord.h"

namespace {

std::wstring Environment(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

class File {
public:
    explicit File(HANDLE handle) : handle_(handle) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Write(const std::string& text) const {
        DWORD written = 0;
        return WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
               written == text.size();
    }

private:
    HANDLE handle_;
};

class Arguments {
public:
    Arguments() : argv_(CommandLineToArgvW(GetCommandLineW(), &argc_)) {}
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() { LocalFree(argv_); }
    int count() const { return argv_ ? argc_ : 0; }
    std::wstring operator[](int i) const { return argv_[i]; }

private:
    int argc_ = 0;
    wchar_t** argv_;
};

bool Unpack(const std::wstring& archive, const std::wstring& folder) {
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    return CopyFileW(archive.c_str(), (folder + L"\\zuk.exe").c_str(), FALSE) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring logPath = Environment(L"ZUK_RECORD_LOG");
    if (logPath.empty() || !zuk::test::AppendStartRecord(logPath)) return 3;

    const std::wstring sleep = Environment(L"ZUK_STANDIN_SLEEP_MS");
    if (!sleep.empty()) Sleep(static_cast<DWORD>(std::wcstoul(sleep.c_str(), nullptr, 10)));
    const std::wstring go = Environment(L"ZUK_STANDIN_GO");
    while (!go.empty() && GetFileAttributesW(go.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(20);

    int code = 0;
    const Arguments args;
    // Taken from the end: the launcher leaves its program path unquoted, so a
    // blank in the medium's folder splits the path into several arguments.
    const int n = args.count();
    const std::wstring mode = Environment(L"ZUK_UNZIP_MODE");
    if (n >= 4 && args[n - 2] == L"-d" && mode == L"fail") {
        code = 3;
    } else if (n >= 4 && args[n - 2] == L"-d" && mode != L"nothing") {
        code = Unpack(args[n - 3], args[n - 1]) ? 0 : 5;
    }

    const std::wstring done = Environment(L"ZUK_STANDIN_DONE");
    if (!done.empty()) {
        const File marker(
            CreateFileW(done.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!marker.ok()) code = 6;
    }
    return code;
}
