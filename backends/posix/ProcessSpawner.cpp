#include "backends/posix/ProcessSpawner.h"

#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"
#include "backends/posix/ChildReaper.h"
#include "backends/posix/LastStartedProcess.h"
#include "libs/posix/ErrnoText.h"
#include "libs/posix/Spawn.h"

namespace zuk {

std::int32_t SpawnProcess(const LaunchPlan& plan) {
    // A session of its own: the program is no part of the launcher's terminal
    // or process group and outlives it. The launcher has no input to give; a
    // program that reads must not compete for a terminal it may have been
    // started from. Spawn starts it with every signal at its default,
    // whatever the launcher's toolkit changed.
    SpawnOptions options;
    options.input = StreamTarget::DevNull();
    options.newSession = true;
    pid_t child = 0;
    try {
        child = Spawn(plan.file, plan.argv, options);
    } catch (const SpawnError& error) {
        throw PlatformError(CannotStartText(plan.file, ErrnoText(error.Errno())));
    }
    // The descriptor first: until the reaper has collected the child, its ID
    // cannot pass to another process, so this one names the child for sure.
    KeepLastStarted(child, OpenProcessDescriptor(child));
    ReapWhenEnded(child);
    return child;
}

}  // namespace zuk
