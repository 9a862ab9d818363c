/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status with what it
 * printed. The output travels through a file: the child writes both streams there, and the file is
 * read back after the child has ended. A signal that interrupts the wait is handed on as SIGTERM
 * but raises no exception here, so the caller has to ask afterwards whether the run was
 * interrupted.
 */
#include "tools/medium-check/ExternalTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/medium-check/Interruption.h"
#include "libs/posix/ErrnoText.h"

extern char** environ;

namespace zuk::mediumcheck {

namespace {

class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

ToolOutcome RunTool(const std::vector<std::string>& argv, const std::string& outputFile) {
    // The child carries these out in order: descriptor 2 copies 1, so the copy has to come after
    // the output file is opened.
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.Get(), 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(actions.Get(), 1, 2);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // The error number is the return value, not errno, and the path is used without a PATH search.
    const int error = ::posix_spawn(&pid, argv.front().c_str(), actions.Get(), nullptr, args.data(), environ);
    if (error != 0) throw std::runtime_error(argv.front() + ": " + ErrnoText(error));

    int status = 0;
    bool stopped = false;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error(argv.front() + ": " + ErrnoText(errno));
        // A signal meant for the check alone ends the tool too.
        if (InterruptingSignal() != 0 && !stopped) stopped = ::kill(pid, SIGTERM) == 0;
    }
    ToolOutcome outcome;
    // An exit with 32 gives 32; an end by a signal gives -1.
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile, std::ios::binary);
    outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
}

}  // namespace zuk::mediumcheck
