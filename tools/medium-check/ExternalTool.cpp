#include "tools/medium-check/ExternalTool.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "libs/posix/ErrnoText.h"
#include "libs/posix/Spawn.h"
#include "tools/medium-check/Interruption.h"

namespace zuk::mediumcheck {

ToolOutcome RunTool(const std::vector<std::string>& argv, const std::string& outputFile) {
    SpawnOptions options;
    options.input = StreamTarget::DevNull();
    options.output = StreamTarget::WriteFile(outputFile, 0600);
    options.error = StreamTarget::Descriptor(STDOUT_FILENO);

    ToolOutcome outcome;
    try {
        const pid_t pid = Spawn(argv.front(), argv, options);
        bool stopped = false;
        // A signal meant for the check alone ends the tool too.
        const std::optional<int> exitStatus = WaitForExit(pid, [pid, &stopped] {
            if (InterruptingSignal() != 0 && !stopped) stopped = ::kill(pid, SIGTERM) == 0;
        });
        outcome.exitStatus = exitStatus.value_or(-1);
    } catch (const std::system_error& error) {
        throw std::runtime_error(argv.front() + ": " + ErrnoText(error.code().value()));
    }
    std::ifstream in(outputFile, std::ios::binary);
    outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
}

}  // namespace zuk::mediumcheck
