// The launcher's view of the operating system: the application folder and the
// four operations every action needs. One implementation per system; tests use
// fakes. Texts are UTF-8; a Windows implementation converts at its API calls.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zuk {

// Window styles given with a command line (same values as Windows' SW_*).
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

// Message styles and answers (same values as Windows' MB_* and ID*).
inline constexpr int kMbOk = 0;
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbIconExclamation = 48;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Raised by a platform operation that cannot do its job, e.g. a program that
// cannot be started. No action traps it: it ends the launcher with a report.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Folder of the running executable; no trailing separator except at a root.
    virtual std::string ApplicationFolder() = 0;

    // Starts the program the command line names first and returns its
    // process ID without waiting. Throws PlatformError when it cannot start.
    virtual std::int32_t LaunchProgram(const std::string& commandLine, int windowStyle) = 0;

    // Value of an environment variable; empty text when it is not set.
    virtual std::string GetEnvironmentValue(const std::string& name) = 0;

    // True for a normal file: not a folder, not hidden, not a system file.
    virtual bool FileExists(const std::string& path) = 0;

    // Modal message box captioned with the application title; returns the
    // code of the pressed button.
    virtual int ShowMessage(const std::string& text, int style) = 0;
};

}  // namespace zuk
