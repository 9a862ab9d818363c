// The tool's output on Windows: wide text to a console window when it has
// one (the window that the user watches), UTF-8 bytes when its output goes to
// a file or a pipe. A failure stays on the screen: when the console window is
// the tool's own, it waits for a key (or a while) before the window goes.
#pragma once

#include <windows.h>

#include <string>

#include "medium/unzip/UnzipSystem.h"

namespace zuk::unzip {

class Console : public ToolOutput {
public:
    Console();
    void Out(const std::string& line) override;
    void Error(const std::string& line) override;
    void ShowFailure(const std::string& line) override;

private:
    static void Write(HANDLE handle, const std::wstring& text);
    // True when this process is the only one in its console: the window goes
    // away with it, and a failure would vanish before anyone read it.
    bool OwnWindow() const;
    // Keeps the window up until the user presses a key, or for the given time.
    void Linger(DWORD milliseconds) const;

    HANDLE out_;
    HANDLE error_;
};

}  // namespace zuk::unzip
