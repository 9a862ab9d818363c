// Work done in small steps while the launcher waits with nothing to do: on
// the user in a dialog, or on a program it started. Each step runs when the
// running event loop has nothing else to handle, so a repaint or a key waits
// one step at most.
#pragma once

#include <functional>

#include <QTimer>

namespace zuk {

// One step per call; the work answers whether a step is left.
using IdleWork = std::function<bool()>;

class IdleSteps {
public:
    // Starts with the next loop that runs; no work, no steps.
    explicit IdleSteps(const IdleWork& work);
    IdleSteps(const IdleSteps&) = delete;
    IdleSteps& operator=(const IdleSteps&) = delete;

    // No step begins after this, also not one that is already due.
    void Stop() { timer_.stop(); }

private:
    QTimer timer_;
};

}  // namespace zuk
