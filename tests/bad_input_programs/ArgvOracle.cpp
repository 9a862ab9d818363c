// Windows' own reading of command lines, for the Linux splitter to be
// checked against. Usage: ArgvOracle [--start] [INPUT [OUTPUT]]
// Every "\n"-ended line of INPUT (UTF-8; standard input when absent or "-")
// is one whole command line. For each, one line goes to OUTPUT (standard
// output when absent): the vector CommandLineToArgvW makes of it, as a JSON
// array of UTF-8 strings, or {"error": "..."} when Windows refuses the line.
// With --start, the line goes to CreateProcessW without an application name
// instead, and the record is the file name of the program that Windows'
// process creation started (suspended, and ended at once), as a JSON array
// of one string, or [""] when it started none.
// An output file is the safer channel under Wine, whose console may add to
// or re-encode what a program writes.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/bad_input_programs/JsonStrings.h"
#include "libs/windows/WideText.h"

namespace {

class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() {
        if (Valid()) CloseHandle(handle_);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// The vector CommandLineToArgvW hands back is one LocalAlloc block.
class LocalArgv {
public:
    explicit LocalArgv(const wchar_t* line) : argv_(CommandLineToArgvW(line, &count_)) {}
    ~LocalArgv() { LocalFree(argv_); }
    LocalArgv(const LocalArgv&) = delete;
    LocalArgv& operator=(const LocalArgv&) = delete;
    explicit operator bool() const { return argv_ != nullptr; }
    int Count() const { return count_; }
    const wchar_t* operator[](int i) const { return argv_[i]; }

private:
    int count_ = 0;
    wchar_t** argv_;
};

std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text, length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    std::string out;
    for (const wchar_t c : message) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out.empty() ? "error " + std::to_string(error) : out;
}

// Invalid UTF-8 is refused rather than replaced, so that a bad test line
// cannot pass as a different one.
bool Utf16(std::string_view text, std::wstring& out) {
    out.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length == 0) return false;
    out.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), length);
    return true;
}

std::string ErrorRecord(std::string_view message) {
    std::string out = "{\"error\":";
    zuk::test::AppendJsonString(out, message);
    return out + "}\n";
}

std::string Record(std::string_view line) {
    std::wstring wide;
    if (!Utf16(line, wide)) return ErrorRecord(SystemText(GetLastError()));
    const LocalArgv argv(wide.c_str());
    if (!argv) return ErrorRecord(SystemText(GetLastError()));
    std::vector<std::string> items;
    for (int i = 0; i < argv.Count(); ++i) items.push_back(zuk::WideToUtf8(argv[i]));
    return zuk::test::JsonStringArray(items);
}

// Which program file Windows' own process creation takes for the line.
std::string StartRecord(std::string_view line) {
    std::wstring wide;
    if (!Utf16(line, wide)) return ErrorRecord(SystemText(GetLastError()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &started))
        return zuk::test::JsonStringArray({""});
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    std::wstring image(32768, L'\0');
    DWORD size = static_cast<DWORD>(image.size());
    const bool named = QueryFullProcessImageNameW(process.Get(), 0, image.data(), &size);
    TerminateProcess(process.Get(), 0);
    WaitForSingleObject(process.Get(), INFINITE);
    if (!named) return ErrorRecord(SystemText(GetLastError()));
    image.resize(size);
    return zuk::test::JsonStringArray({zuk::WideToUtf8(image.substr(image.find_last_of(L"\\/") + 1))});
}

bool ReadAll(HANDLE from, std::string& out) {
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr))
            return GetLastError() == ERROR_BROKEN_PIPE;  // a pipe whose writer is done
        if (got == 0) return true;
        out.append(buffer, got);
    }
}

bool WriteAll(HANDLE to, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(to, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

int Fail(std::wstring_view what, DWORD error) {
    std::fprintf(stderr, "ArgvOracle: %s: %s\n", zuk::WideToUtf8(what).c_str(), SystemText(error).c_str());
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool start = argc > 1 && std::wstring_view(argv[1]) == L"--start";
    if (start) {
        --argc;
        ++argv;
    }
    const bool fromStdin = argc < 2 || std::wstring_view(argv[1]) == L"-";
    const UniqueHandle input(fromStdin ? nullptr
                                       : CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!fromStdin && !input.Valid()) return Fail(argv[1], GetLastError());
    std::string text;
    if (!ReadAll(fromStdin ? GetStdHandle(STD_INPUT_HANDLE) : input.Get(), text))
        return Fail(fromStdin ? L"standard input" : argv[1], GetLastError());

    std::string records;
    for (const std::string_view line : zuk::test::SplitRecords(text)) records += start ? StartRecord(line) : Record(line);

    const bool toStdout = argc < 3;
    const UniqueHandle output(
        toStdout ? nullptr
                 : CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!toStdout && !output.Valid()) return Fail(argv[2], GetLastError());
    if (!WriteAll(toStdout ? GetStdHandle(STD_OUTPUT_HANDLE) : output.Get(), records))
        return Fail(toStdout ? L"standard output" : argv[2], GetLastError());
    return 0;
}
