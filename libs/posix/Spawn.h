// Starting a program of this system directly, with no shell between: the one
// place where the launcher, medium-check, the medium's unzip tool and the
// benchmark hand a file and its arguments to posix_spawn.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace zuk {

// What one standard stream of the new program is joined to.
struct StreamTarget {
    enum class Kind { Inherit, DevNull, WriteFile, AppendFile, Descriptor };

    Kind kind = Kind::Inherit;
    std::string path;  // WriteFile, AppendFile
    mode_t mode = 0;   // WriteFile, AppendFile: permission bits if it is made
    int fd = -1;       // Descriptor: a descriptor of this process, or one the
                       // program has by then (STDOUT_FILENO for its output)

    static StreamTarget Inherit() { return {}; }
    static StreamTarget DevNull() { return Make(Kind::DevNull, {}, 0, -1); }
    // Made if missing, emptied if there.
    static StreamTarget WriteFile(std::string path, mode_t mode) {
        return Make(Kind::WriteFile, std::move(path), mode, -1);
    }
    // Made if missing, written at its end if there.
    static StreamTarget AppendFile(std::string path, mode_t mode) {
        return Make(Kind::AppendFile, std::move(path), mode, -1);
    }
    static StreamTarget Descriptor(int fd) { return Make(Kind::Descriptor, {}, 0, fd); }

private:
    static StreamTarget Make(Kind kind, std::string path, mode_t mode, int fd) {
        StreamTarget target;
        target.kind = kind;
        target.path = std::move(path);
        target.mode = mode;
        target.fd = fd;
        return target;
    }
};

struct SpawnOptions {
    // Joined in this order, so the error stream may name the output's.
    StreamTarget input;
    StreamTarget output;
    StreamTarget error;
    // NAME=value entries; none: this process's own environment.
    std::optional<std::vector<std::string>> environment;
    // A session (and process group) of its own: no part of this process's
    // terminal, and not ended with it.
    bool newSession = false;
};

// The program could not be started; code() holds the system's errno.
class SpawnError : public std::system_error {
public:
    SpawnError(int error, const std::string& file) : std::system_error(error, std::generic_category(), file) {}
    int Errno() const { return code().value(); }
};

// Starts file with argv (argv[0] as the program sees its own name) and returns
// its process ID at once. The program starts with no signal blocked and every
// signal at its default, whatever this process blocks, ignores or handles.
// Throws SpawnError when it cannot be started (ENOENT for a missing file).
pid_t Spawn(const std::string& file, const std::vector<std::string>& argv, const SpawnOptions& options);

// Waits for a started program's end. A wait cut short by a signal is
// retried, after calling whenInterrupted if given. Returns its exit status, or
// nothing when a signal ended it. Throws std::system_error when the system
// refuses the wait.
std::optional<int> WaitForExit(pid_t child, const std::function<void()>& whenInterrupted = {});

}  // namespace zuk
