// Ctrl-C (or a hang-up or termination) while an image is being extracted
// must not leave two copies of its contents behind in the temporary folder:
// the signal only marks the run as interrupted, the running xorriso ends by
// the same signal, and the check unwinds, removing its scratch folders.
#pragma once

#include <stdexcept>

namespace zuk::mediumcheck {

class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrompido") {}
};

// Installs the handlers; the signal that came, or 0.
void CatchInterruptions();
int InterruptingSignal();

// Throws Interrupted when a signal has come.
void StopIfInterrupted();

}  // namespace zuk::mediumcheck
