// One clock for every stamp of the benchmark, the recorder's included.
#pragma once

#include <time.h>

#include <cerrno>
#include <cstdint>

namespace zuk::bench {

inline std::int64_t MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

inline constexpr std::int64_t kNsPerMs = 1'000'000;

inline void SleepMs(int ms) {
    timespec pause{ms / 1000, (ms % 1000) * 1'000'000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace zuk::bench
