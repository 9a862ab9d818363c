#include "medium/linux/unzip/MessageOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "backends/posix/PosixSystem.h"

extern char** environ;

namespace zuk::unzip {

namespace {

constexpr const char* kWindowTitle = "unzip";

void WriteLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

void MessageOutput::Out(const std::string& line) { WriteLine(STDOUT_FILENO, line); }

void MessageOutput::Error(const std::string& line) { WriteLine(STDERR_FILENO, line); }

void MessageOutput::ShowFailure(const std::string& line) {
    // Through sh, so that a copy of the medium that lost its execute bits
    // still shows it. Its own copy of the line on the standard error is
    // dropped: the tool has written it there already.
    std::string script;
    try {
        script = ExecutableFolder() + "/show-message";
    } catch (...) {
        return;
    }
    if (::access(script.c_str(), R_OK) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("sh"), script.data(), const_cast<char*>("--error"),
                    const_cast<char*>(kWindowTitle), const_cast<char*>(line.c_str()), nullptr};
    pid_t child = 0;
    const int started = ::posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace zuk::unzip
