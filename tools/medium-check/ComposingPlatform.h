// A platform that only answers what composing a command line asks: the
// application folder and the environment. It starts nothing and shows
// nothing; the check composes the lines with the launcher's own action
// table and never runs an action.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "core/interfaces/Platform.h"

namespace zuk::mediumcheck {

class ComposingPlatform : public Platform {
public:
    ComposingPlatform(std::string applicationFolder, std::string programFiles)
        : applicationFolder_(std::move(applicationFolder)), programFiles_(std::move(programFiles)) {}

    std::string ApplicationFolder() override { return applicationFolder_; }
    std::string GetEnvironmentValue(const std::string& name) override {
        return name == "ProgramFiles" ? programFiles_ : std::string();
    }
    std::int32_t LaunchProgram(const std::string&, int) override {
        throw std::logic_error("a medium check starts no program");
    }
    bool FileExists(const std::string&) override { throw std::logic_error("a medium check looks files up on its views"); }
    int ShowMessage(const std::string&, int) override { throw std::logic_error("a medium check shows no message"); }

private:
    std::string applicationFolder_;
    std::string programFiles_;
};

}  // namespace zuk::mediumcheck
