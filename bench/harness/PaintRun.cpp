#include <iostream>

#include "bench/harness/ChildProcess.h"
#include "bench/harness/Clock.h"
#include "bench/harness/Runs.h"
#include "bench/harness/WindowWatch.h"
#include "bench/harness/XConnection.h"

namespace zuk::bench {

void RunPaint(const std::vector<std::string>& program, int settleMs, const std::string& errorLog) {
    XConnection x;
    const std::int64_t started = MonotonicNs();
    ChildProcess child(program, errorLog);
    const FirstPaint paint = WaitForFirstPaint(x, child, 60'000 * kNsPerMs);

    // What a program holds at its first paint is not yet all it takes to
    // show the window: the peak is read after the start has settled.
    SleepMs(settleMs);
    if (!child.Running()) throw std::runtime_error("the program ended right after its first paint");
    const rusage usage = child.Kill();

    std::cout << "mapped_ns " << paint.mappedNs - started << "\n"
              << "first_paint_ns " << paint.paintedNs - started << "\n"
              << "peak_rss_kb " << usage.ru_maxrss << "\n";
}

}  // namespace zuk::bench
