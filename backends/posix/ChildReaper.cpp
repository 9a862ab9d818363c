#include "backends/posix/ChildReaper.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace zuk {

namespace {

// How each child handed to the reaper ended: nothing while it runs. A child
// whose status nobody asks for keeps its small record until its ID is given
// to another child.
std::mutex recordLock;
std::condition_variable recorded;
std::map<pid_t, std::optional<int>> endings;

int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

}  // namespace

// The launcher keeps no record of what it started, yet an ended child stays a
// zombie until its parent collects it. One detached thread per child blocks in
// waitpid for exactly that child, so:
// - while the program runs its PID stays its own, and a process file
//   descriptor opened by PID (the unpacking action waits for its unzip tool
//   so) refers to it; such a descriptor reports the end even after the reap;
// - no other child is touched, unlike SIGCHLD set to SIG_IGN or a catch-all
//   waitpid(-1), which would steal the statuses that the toolkit's own process
//   handling waits for;
// - the thread ends with the child; at the launcher's end the threads still
//   waiting vanish with it and the programs run on, adopted by init.
// The status it collects is kept for CollectedStatus.
void ReapWhenEnded(pid_t child) {
    {
        const std::lock_guard<std::mutex> hold(recordLock);
        endings[child] = std::nullopt;
    }
    try {
        std::thread([child] {
            int status = 0;
            pid_t reaped;
            while ((reaped = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
            }
            const std::lock_guard<std::mutex> hold(recordLock);
            if (reaped == child) {
                endings[child] = StatusOf(status);
            } else {
                endings.erase(child);
            }
            recorded.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program is running all the same, and its
        // zombie is cleared when the launcher ends; its status stays unknown.
        const std::lock_guard<std::mutex> hold(recordLock);
        endings.erase(child);
    }
}

std::optional<int> CollectedStatus(pid_t child) {
    using namespace std::chrono_literals;
    std::unique_lock<std::mutex> hold(recordLock);
    // The caller has seen the child end; the reaper's waitpid returns a moment later.
    recorded.wait_for(hold, 5s, [child] {
        const auto it = endings.find(child);
        return it == endings.end() || it->second.has_value();
    });
    const auto it = endings.find(child);
    if (it == endings.end() || !it->second) return std::nullopt;
    const int status = *it->second;
    endings.erase(it);
    return status;
}

}  // namespace zuk
