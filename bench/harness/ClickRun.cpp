/*
 * Starts the program once, finds the button after the first paint, then clicks it repeatedly and
 * prints the time from each click to the stamp that the started recorder writes. The stamp file is
 * the only link back from the recorder, so it is removed before each click and awaited after it.
 */
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "bench/harness/ChildProcess.h"
#include "bench/harness/Clock.h"
#include "bench/harness/Form1Geometry.h"
#include "bench/harness/Runs.h"
#include "bench/harness/SyntheticInput.h"
#include "bench/harness/WindowWatch.h"
#include "bench/harness/XConnection.h"

namespace zuk::bench {

namespace {

constexpr int kWarmUpClicks = 2;

// Two clicks at one spot in quick succession make a double click, which the
// toolkit delivers differently; alternate spots far enough apart avoid it.
constexpr int kSpotOffsets[] = {-40, 40};

// Polls until a number can be read; a file that is missing or still empty fails the extraction and
// is tried again. The polling interval does not enter the result, because the stamp's own value is
// returned.
std::int64_t WaitForStamp(const std::string& path, ChildProcess& program) {
    const std::int64_t deadline = MonotonicNs() + 10'000 * kNsPerMs;
    for (;;) {
        std::ifstream in(path);
        std::int64_t stamp = 0;
        if (in >> stamp) return stamp;
        if (MonotonicNs() >= deadline) throw std::runtime_error("the started program left no stamp in " + path);
        if (!program.Running()) throw std::runtime_error("the clicked program ended");
        ::usleep(200);
    }
}

void RemoveStamp(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw std::system_error(errno, std::generic_category(), "removing " + path);
}

}  // namespace

void RunClicks(const ClickOptions& options) {
    XConnection x;
    SyntheticInput input(x.Get());
    RemoveStamp(options.stamp);
    ChildProcess program(options.program, options.errorLog, {"ZUK_BENCH_STAMP=" + options.stamp});
    const FirstPaint paint = WaitForFirstPaint(x, program, 60'000 * kNsPerMs);
    SleepMs(500);
    const ScreenPoint centre = ButtonCentre(x, paint.window, options.button);

    // With clicks = 10 the loop runs 12 times and prints nothing for the first two.
    for (int i = 0; i < kWarmUpClicks + options.clicks; ++i) {
        input.MovePointer(centre.x + kSpotOffsets[i % 2], centre.y);
        // A stamp left from the round before would be taken for this click's.
        RemoveStamp(options.stamp);
        SleepMs(50);

        input.QueueClick();
        // Read between queueing and sending, so building the requests is not counted.
        const std::int64_t clicked = MonotonicNs();
        input.Send();
        const std::int64_t ran = WaitForStamp(options.stamp, program);
        if (i >= kWarmUpClicks) std::cout << "click_to_start_ns " << ran - clicked << std::endl;
    }
    RemoveStamp(options.stamp);
}

}  // namespace zuk::bench
