// The platform the actions run on under Linux: the POSIX lookups and program
// start, and Qt message boxes over the main window.
#pragma once

#include <string>
#include <utility>

#include "core/interfaces/Platform.h"

class QWidget;

namespace zuk {

class QtPlatform : public Platform {
public:
    // foldersBelowMedium: how far below the medium's root the running
    // program lies (0 for Setup at the root). mediumRoot, where not empty,
    // is the medium's root itself, for a copy of Setup that runs elsewhere.
    explicit QtPlatform(QWidget* owner = nullptr, int foldersBelowMedium = 0, std::string mediumRoot = {})
        : owner_(owner), foldersBelowMedium_(foldersBelowMedium), mediumRoot_(std::move(mediumRoot)) {}

    std::string ApplicationFolder() override;
    std::int32_t LaunchProgram(const std::string& commandLine, int windowStyle) override;
    std::string GetEnvironmentValue(const std::string& name) override;
    bool FileExists(const std::string& path) override;
    int ShowMessage(const std::string& text, int style) override;

private:
    QWidget* owner_;
    int foldersBelowMedium_;
    std::string mediumRoot_;
};

}  // namespace zuk
