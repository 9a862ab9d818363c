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
    const FirstPaint paint = WaitForFirstPaint(x, child, 60'000 * kNsPerMs, true);

    // A toolkit may show its window in several drawings (the X server sees
    // each flush of a dirty rectangle): the window is drawn whole at the last
    // one before it settles. What a program holds at its first paint is not
    // yet all it takes to show the window either: the peak is read after the
    // start has settled.
    const std::int64_t drawn = LastDrawing(x, paint.window, paint.paintedNs, std::int64_t{settleMs} * kNsPerMs);
    if (!child.Running()) throw std::runtime_error("the program ended right after its first paint");
    const rusage usage = child.Kill();

    std::cout << "mapped_ns " << paint.mappedNs - started << "\n"
              << "first_paint_ns " << paint.paintedNs - started << "\n"
              << "drawn_ns " << drawn - started << "\n"
              << "peak_rss_kb " << usage.ru_maxrss << "\n";
}

}  // namespace zuk::bench
