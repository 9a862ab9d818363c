/*
 * Writes lines to the standard output and error, and can hold a console window open after a
 * failure. Out and Error both go through Write, which picks the form by what the handle leads to.
 * ShowFailure waits in Linger only when OwnWindow finds that the window would close with this
 * process.
 */
#include "medium/windows/unzip/Console.h"

#include "libs/windows/WideText.h"

namespace zuk::unzip {

namespace {

constexpr DWORD kLingerMs = 30000;

}  // namespace

Console::Console() : out_(GetStdHandle(STD_OUTPUT_HANDLE)), error_(GetStdHandle(STD_ERROR_HANDLE)) {}

void Console::Out(const std::string& line) { Write(out_, Utf8ToWide(line) + L"\r\n"); }

void Console::Error(const std::string& line) { Write(error_, Utf8ToWide(line) + L"\r\n"); }

void Console::ShowFailure(const std::string&) {
    // The line is already in the console window; it only has to stay there.
    if (!OwnWindow()) return;
    Write(error_, L"Pressione uma tecla para fechar esta janela.\r\n");
    Linger(kLingerMs);
}

void Console::Write(HANDLE handle, const std::wstring& text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console handle, so it tells a console from a file or a
    // pipe.
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        const std::string bytes = WideToUtf8(text);
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

bool Console::OwnWindow() const {
    DWORD mode = 0;
    if (!GetConsoleMode(out_, &mode)) return false;
    DWORD processes[2];
    // A shell that started the tool is in the list too, which makes the count 2 or more; a failed
    // call gives 0 and counts as not alone.
    return GetConsoleProcessList(processes, 2) == 1;
}

void Console::Linger(DWORD milliseconds) const {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Keys typed while the tool was working would otherwise end the wait at once.
    FlushConsoleInputBuffer(input);
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return;
        // Waits only for what is left: if a mouse event comes after 10 of 30 seconds, the next
        // wait is at most 20.
        if (WaitForSingleObject(input, static_cast<DWORD>(deadline - now)) != WAIT_OBJECT_0) return;
        INPUT_RECORD record;
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

}  // namespace zuk::unzip
