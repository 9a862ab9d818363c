#include "platform/linux/posix/ChildReaper.h"

#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace zuk {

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
void ReapWhenEnded(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program is running all the same, and its
        // zombie is cleared when the launcher ends.
    }
}

}  // namespace zuk
