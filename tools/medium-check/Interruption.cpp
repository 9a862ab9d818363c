/*
 * Keeps the number of the latest signal in a flag that other code polls, since a handler may do
 * very little itself.
 */
#include "tools/medium-check/Interruption.h"

#include <csignal>

namespace zuk::mediumcheck {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void Remember(int signal) { caught = signal; }

}  // namespace

void CatchInterruptions() {
    // The flags stay 0, without SA_RESTART, so a blocked waitpid returns EINTR and RunTool notices
    // the signal.
    struct sigaction action {};
    action.sa_handler = Remember;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int InterruptingSignal() { return caught; }

void StopIfInterrupted() {
    if (caught != 0) throw Interrupted();
}

}  // namespace zuk::mediumcheck
