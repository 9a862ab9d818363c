// A short program of our own for the waits to wait on, reaped whatever the
// test did.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace zuk::test {

struct Sleeper {
    pid_t pid = 0;
    explicit Sleeper(const char* seconds = "0.3") {
        char program[] = "/bin/sleep";
        std::string duration = seconds;
        char* argv[] = {program, duration.data(), nullptr};
        const int rc = ::posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
        if (rc != 0) ADD_FAILURE() << "posix_spawn: " << std::strerror(rc);
    }
    ~Sleeper() {
        while (pid > 0 && ::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;
};

}  // namespace zuk::test
