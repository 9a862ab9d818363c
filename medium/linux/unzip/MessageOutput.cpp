#include "medium/linux/unzip/MessageOutput.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "libs/posix/ProgramFolder.h"
#include "libs/posix/Spawn.h"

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
    SpawnOptions options;
    options.input = StreamTarget::DevNull();
    options.output = StreamTarget::DevNull();
    options.error = StreamTarget::DevNull();
    try {
        WaitForExit(Spawn("/bin/sh", {"sh", script, "--error", kWindowTitle, line}, options));
    } catch (const std::system_error&) {
        // No window then: the line is on the standard error already.
    }
}

}  // namespace zuk::unzip
