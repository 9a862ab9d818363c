// A scripted platform: answers come from its fields, every call lands in the log.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fakes/CallLog.h"
#include "core/interfaces/Platform.h"

namespace zuk::test {

struct Launch {
    std::string commandLine;
    int windowStyle;
    bool operator==(const Launch&) const = default;
};

struct Message {
    std::string text;
    int style;
    bool operator==(const Message&) const = default;
};

class FakePlatform : public Platform {
public:
    // The log is held by reference, so it must outlive this object. Fakes built on the same log
    // interleave their entries in call order.
    explicit FakePlatform(CallLog& log) : log_(log) {}

    std::string applicationFolder = "C:\\Medium";
    std::map<std::string, std::string> environment;
    std::set<std::string> files;
    std::deque<int> answers;             // what ShowMessage returns, in turn; IDOK once empty
    std::int32_t nextProcessId = 4242;   // what LaunchProgram returns
    std::string failingProgramPrefix;    // a launch whose line starts with it throws

    std::vector<Launch> launches;
    std::vector<Message> messages;
    std::vector<std::string> fileChecks;
    int folderRequests = 0;

    std::string ApplicationFolder() override {
        ++folderRequests;
        log_.push_back("ApplicationFolder");
        return applicationFolder;
    }

    // The attempt is logged before the failure check, so a refused launch appears in the log but
    // not in launches. The returned ID does not advance: two launches both give 4242 unless the
    // test changes nextProcessId in between.
    std::int32_t LaunchProgram(const std::string& commandLine, int windowStyle) override {
        log_.push_back("LaunchProgram " + commandLine);
        // rfind from position 0 can only match at the start of the line. An empty prefix would
        // match every line, so it has to mean that no launch fails.
        if (!failingProgramPrefix.empty() && commandLine.rfind(failingProgramPrefix, 0) == 0)
            throw PlatformError("cannot start " + commandLine);
        launches.push_back({commandLine, windowStyle});
        return nextProcessId;
    }

    // A variable that is not in the map reads as an empty string, the same as one set to an empty
    // value.
    std::string GetEnvironmentValue(const std::string& name) override {
        log_.push_back("GetEnvironmentValue " + name);
        const auto it = environment.find(name);
        return it == environment.end() ? std::string() : it->second;
    }

    // Paths are compared as exact strings, so a different slash or letter case counts as a missing
    // file.
    bool FileExists(const std::string& path) override {
        log_.push_back("FileExists " + path);
        fileChecks.push_back(path);
        return files.count(path) != 0;
    }

    // The log gets only the call's name; the text and style go to messages.
    int ShowMessage(const std::string& text, int style) override {
        log_.push_back("ShowMessage");
        messages.push_back({text, style});
        if (answers.empty()) return kIdOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

private:
    CallLog& log_;
};

}  // namespace zuk::test
