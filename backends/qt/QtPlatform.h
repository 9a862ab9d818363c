// The platform the actions run on under Linux: the POSIX lookups and program
// start, and Qt message boxes over the main window.
#pragma once

#include "core/interfaces/Platform.h"

class QWidget;

namespace zuk {

class QtPlatform : public Platform {
public:
    explicit QtPlatform(QWidget* owner = nullptr) : owner_(owner) {}

    std::string ApplicationFolder() override;
    std::int32_t LaunchProgram(const std::string& commandLine, int windowStyle) override;
    std::string GetEnvironmentValue(const std::string& name) override;
    bool FileExists(const std::string& path) override;
    int ShowMessage(const std::string& text, int style) override;

private:
    QWidget* owner_;
};

}  // namespace zuk
