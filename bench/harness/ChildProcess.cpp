/*
 * Starts a program with its streams redirected and keeps its pid until one of Wait, Kill or
 * Running has reaped it. A pid of -1 marks a reaped program: from then on the other calls return
 * at once, and the stored status stays readable. The destructor goes through Kill, so leaving a
 * scope by an exception also ends the program.
 */
#include "bench/harness/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <system_error>

#include "libs/posix/Spawn.h"

extern char** environ;

namespace zuk::bench {

namespace {

// The benchmark's environment with the extra entries put over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    // Keyed by the part before '=', so an extra LANG=C replaces an inherited LANG=de_DE instead of
    // standing beside it. An entry without '=' is its own key.
    std::map<std::string, std::string> byName;
    const auto add = [&byName](const std::string& entry) { byName[entry.substr(0, entry.find('='))] = entry; };
    for (char** entry = environ; *entry != nullptr; ++entry) add(*entry);
    for (const std::string& entry : extra) add(entry);
    std::vector<std::string> merged;
    for (auto& [name, entry] : byName) merged.push_back(std::move(entry));
    return merged;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& errorLog,
                           const std::vector<std::string>& extraEnvironment) {
    SpawnOptions options;
    options.input = StreamTarget::DevNull();
    options.output = StreamTarget::DevNull();
    options.error = StreamTarget::AppendFile(errorLog, 0644);
    options.environment = MergedEnvironment(extraEnvironment);
    for (const std::string& argument : argv) commandLine_ += (commandLine_.empty() ? "" : " ") + argument;
    try {
        pid_ = Spawn(argv.front(), argv, options);
    } catch (const SpawnError& error) {
        throw std::system_error(error.code(), "starting " + argv.front());
    }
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
    // The system may give a reaped pid to another process, so it must not be signalled or waited
    // for again.
    pid_ = -1;
    return usage;
}

int ChildProcess::Wait() {
    if (pid_ > 0) Reap();
    return status_;
}

rusage ChildProcess::Kill() {
    // A program that Wait or Running has already reaped yields a zeroed usage; only Kill hands
    // usage out.
    if (pid_ <= 0) return {};
    ::kill(pid_, SIGKILL);
    return Reap();
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    // WNOHANG makes this return 0 at once while the program still runs, which leaves the pid in
    // place.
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
