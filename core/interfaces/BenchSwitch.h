// Pieces of start-up and of the readied box that the benchmark turns on and
// off to measure what each costs or saves. Only a build configured with
// ZUK_BENCH_SWITCHES=ON reads them (from the environment); in every other
// build, the shipped one included, each switch is a constant false and the
// program does what it always does.
#pragma once

#ifdef ZUK_BENCH_SWITCHES
#include <cstdlib>
#endif

namespace zuk {

#ifdef ZUK_BENCH_SWITCHES
// True when the environment variable is set to 1.
inline bool BenchSwitch(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '1' && value[1] == '\0';
}
#else
constexpr bool BenchSwitch(const char*) { return false; }
#endif

}  // namespace zuk
