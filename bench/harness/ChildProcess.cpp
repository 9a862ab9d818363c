#include "bench/harness/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace zuk::bench {

namespace {

// The benchmark's environment with the extra entries put over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::map<std::string, std::string> byName;
    const auto add = [&byName](const std::string& entry) { byName[entry.substr(0, entry.find('='))] = entry; };
    for (char** entry = environ; *entry != nullptr; ++entry) add(*entry);
    for (const std::string& entry : extra) add(entry);
    std::vector<std::string> merged;
    for (auto& [name, entry] : byName) merged.push_back(std::move(entry));
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void Check(int error, const std::string& what) {
    if (error != 0) throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& errorLog,
                           const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = MergedEnvironment(extraEnvironment);
    const std::vector<char*> argvPointers = Pointers(arguments);
    const std::vector<char*> envPointers = Pointers(environment);

    posix_spawn_file_actions_t actions;
    Check(posix_spawn_file_actions_init(&actions), "preparing to start " + argv.front());
    struct ActionsGuard {
        posix_spawn_file_actions_t* actions;
        ~ActionsGuard() { posix_spawn_file_actions_destroy(actions); }
    } guard{&actions};
    Check(posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0), "stdin");
    Check(posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0), "stdout");
    Check(posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                           0644),
          "stderr");

    Check(posix_spawn(&pid_, argvPointers[0], &actions, nullptr, argvPointers.data(), envPointers.data()),
          "starting " + argv.front());
}

ChildProcess::~ChildProcess() {
    try {
        Kill();
    } catch (const std::exception&) {
        // Nothing left to reap.
    }
}

rusage ChildProcess::Reap() {
    rusage usage{};
    while (::wait4(pid_, &status_, 0, &usage) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waiting for a program");
    }
    pid_ = -1;
    return usage;
}

int ChildProcess::Wait() {
    if (pid_ > 0) Reap();
    return status_;
}

rusage ChildProcess::Kill() {
    if (pid_ <= 0) return {};
    ::kill(pid_, SIGKILL);
    return Reap();
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    const pid_t done = ::waitpid(pid_, &status_, WNOHANG);
    if (done == pid_) pid_ = -1;
    return pid_ > 0;
}

std::string DescribeEnd(int status) {
    if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("ended by signal ") + ::strsignal(WTERMSIG(status));
    return "ended";
}

}  // namespace zuk::bench
