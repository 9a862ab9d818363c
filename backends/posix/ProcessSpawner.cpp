#include "backends/posix/ProcessSpawner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <vector>

#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"
#include "backends/posix/ChildReaper.h"
#include "libs/posix/ErrnoText.h"
#include "backends/posix/LastStartedProcess.h"

namespace zuk {

namespace {

[[noreturn]] void ThrowCannotStart(const std::string& file, int error) {
    throw PlatformError(CannotStartText(file, ErrnoText(error)));
}

class SpawnAttributes {
public:
    explicit SpawnAttributes(const std::string& file) {
        if (const int error = ::posix_spawnattr_init(&attributes_)) ThrowCannotStart(file, error);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* Get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

class SpawnFileActions {
public:
    explicit SpawnFileActions(const std::string& file) {
        if (const int error = ::posix_spawn_file_actions_init(&actions_)) ThrowCannotStart(file, error);
    }
    ~SpawnFileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

std::int32_t SpawnProcess(const LaunchPlan& plan) {
    const std::string& file = plan.file;

    // A session of its own: the program is no part of the launcher's terminal
    // or process group and outlives it. It starts with no signal blocked and
    // every signal at its default, whatever the launcher's toolkit changed.
    SpawnAttributes attributes(file);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (int error = ::posix_spawnattr_setflags(attributes.Get(),
                                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        error != 0)
        ThrowCannotStart(file, error);
    if (int error = ::posix_spawnattr_setsigmask(attributes.Get(), &none); error != 0) ThrowCannotStart(file, error);
    if (int error = ::posix_spawnattr_setsigdefault(attributes.Get(), &all); error != 0) ThrowCannotStart(file, error);

    // The launcher has no input to give; a program that reads must not
    // compete for a terminal it may have been started from.
    SpawnFileActions actions(file);
    if (int error = ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        error != 0)
        ThrowCannotStart(file, error);

    std::vector<char*> argv;
    argv.reserve(plan.argv.size() + 1);
    for (const std::string& argument : plan.argv) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    if (int error = ::posix_spawn(&child, file.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
        error != 0)
        ThrowCannotStart(file, error);
    // The descriptor first: until the reaper has collected the child, its ID
    // cannot pass to another process, so this one names the child for sure.
    KeepLastStarted(child, OpenProcessDescriptor(child));
    ReapWhenEnded(child);
    return child;
}

}  // namespace zuk
