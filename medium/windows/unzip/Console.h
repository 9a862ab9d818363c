// The tool's output: wide text to a console window when it has one (the
// window that the user watches), UTF-8 bytes when its output goes to a file
// or a pipe.
#pragma once

#include <windows.h>

#include <string>

namespace zuk::unzip {

class Console {
public:
    Console();
    void Out(const std::wstring& line) const { Write(out_, line + L"\r\n"); }
    void Error(const std::wstring& line) const { Write(error_, line + L"\r\n"); }

    // True when this process is the only one in its console: the window goes
    // away with it, and a failure would vanish before anyone read it.
    bool OwnWindow() const;
    // Keeps the window up until the user presses a key, or for the given time.
    void Linger(DWORD milliseconds) const;

private:
    static void Write(HANDLE handle, const std::wstring& text);
    HANDLE out_;
    HANDLE error_;
};

}  // namespace zuk::unzip
