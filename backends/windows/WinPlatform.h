// The platform interface on Windows, through the wide (Unicode) API.
#pragma once

#include <windows.h>

#include "core/interfaces/Platform.h"

namespace zuk {

class WinPlatform : public Platform {
public:
    // Message boxes are owned by this window once it is set (Form1).
    void SetOwnerWindow(HWND owner) { owner_ = owner; }

    std::string ApplicationFolder() override;
    std::int32_t LaunchProgram(const std::string& commandLine, int windowStyle) override;
    std::string GetEnvironmentValue(const std::string& name) override;
    bool FileExists(const std::string& path) override;
    int ShowMessage(const std::string& text, int style) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace zuk
