#include "backends/qt/IdleSteps.h"

namespace zuk {

IdleSteps::IdleSteps(const IdleWork& work) {
    if (!work) return;
    // A timer without interval fires whenever the loop is idle.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, work] {
        if (!work()) timer_.stop();
    });
    timer_.start(0);
}

}  // namespace zuk
