/*
 * Starts a program through posix_spawn and waits for its end. Spawn gathers signal settings and
 * stream redirections in two owner objects, builds the argument and environment arrays, and
 * returns the child's process ID; WaitForExit takes that ID and collects the exit status. A failed
 * spawn step throws SpawnError with the file it was meant for.
 */
#include "libs/posix/Spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zuk {

namespace {

// The posix_spawn family returns its error number instead of setting errno, so the result is
// passed in directly.
void Check(int error, const std::string& file) {
    if (error != 0) throw SpawnError(error, file);
}

class SpawnAttributes {
public:
    // When init fails, Check throws out of the constructor and the destructor does not run, so
    // only initialised attributes are destroyed.
    explicit SpawnAttributes(const std::string& file) { Check(::posix_spawnattr_init(&attributes_), file); }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* Get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

class SpawnFileActions {
public:
    explicit SpawnFileActions(const std::string& file) { Check(::posix_spawn_file_actions_init(&actions_), file); }
    ~SpawnFileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// A program inherits the signals this process blocks and ignores; whatever
// this process (or its toolkit, or whoever started it) changed, the program
// starts as if from a fresh shell.
void ResetSignals(SpawnAttributes& attributes, bool newSession, const std::string& file) {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // The mask and the default set below take effect only because these flags name them.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (newSession) flags |= POSIX_SPAWN_SETSID;
    Check(::posix_spawnattr_setflags(attributes.Get(), flags), file);
    Check(::posix_spawnattr_setsigmask(attributes.Get(), &none), file);
    Check(::posix_spawnattr_setsigdefault(attributes.Get(), &all), file);
}

// Records what the child will do to one stream; nothing is opened in this process. Inherit records
// nothing, so the child keeps the stream as it is here.
void Join(SpawnFileActions& actions, int stream, const StreamTarget& target, const std::string& file) {
    switch (target.kind) {
        case StreamTarget::Kind::Inherit:
            return;
        case StreamTarget::Kind::DevNull:
            Check(::posix_spawn_file_actions_addopen(actions.Get(), stream, "/dev/null",
                                                     stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0),
                  file);
            return;
        case StreamTarget::Kind::WriteFile:
            Check(::posix_spawn_file_actions_addopen(actions.Get(), stream, target.path.c_str(),
                                                     O_WRONLY | O_CREAT | O_TRUNC, target.mode),
                  file);
            return;
        case StreamTarget::Kind::AppendFile:
            Check(::posix_spawn_file_actions_addopen(actions.Get(), stream, target.path.c_str(),
                                                     O_WRONLY | O_CREAT | O_APPEND, target.mode),
                  file);
            return;
        case StreamTarget::Kind::Descriptor:
            Check(::posix_spawn_file_actions_adddup2(actions.Get(), target.fd, stream), file);
            return;
    }
}

// The pointers borrow the strings' own memory, so the texts must outlive the result and stay
// unchanged. The closing null marks the end for posix_spawn: two texts give three pointers.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t Spawn(const std::string& file, const std::vector<std::string>& argv, const SpawnOptions& options) {
    SpawnAttributes attributes(file);
    ResetSignals(attributes, options.newSession, file);

    SpawnFileActions actions(file);
    // The child carries these out in the order they are added. With output going to a file and
    // error set to descriptor 1, error therefore lands in that same file, because stream 1 has
    // already been replaced.
    Join(actions, STDIN_FILENO, options.input, file);
    Join(actions, STDOUT_FILENO, options.output, file);
    Join(actions, STDERR_FILENO, options.error, file);

    const std::vector<char*> arguments = Pointers(argv);
    // An environment that is given but empty still yields the closing null, so the program starts
    // with no variables; without one it receives this process's environ.
    const std::vector<char*> environment = options.environment ? Pointers(*options.environment) : std::vector<char*>();
    pid_t child = 0;
    // Takes the file as a path and does not search PATH for it.
    Check(::posix_spawn(&child, file.c_str(), actions.Get(), attributes.Get(), arguments.data(),
                        options.environment ? environment.data() : environ),
          file);
    return child;
}

// Blocks until the child has ended and reaps it, so it can succeed only once for each child. A
// signal handler that interrupts the wait leads to a call of whenInterrupted, if one is set, and
// then to another wait.
std::optional<int> WaitForExit(pid_t child, const std::function<void()>& whenInterrupted) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
        if (whenInterrupted) whenInterrupted();
    }
    // A child that exits with 3 gives 3; one killed by a signal has no exit status and gives
    // nothing.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return std::nullopt;
}

}  // namespace zuk
