// The measurements. Each prints one "name value" line per sample on standard
// output; the report gathers them.
#pragma once

#include <string>
#include <vector>

namespace zuk::bench {

// One start of `program`: time to the first paint, time to the window being
// shown, and the peak resident size of a life that ends `settleMs` after the
// first paint.
void RunPaint(const std::vector<std::string>& program, int settleMs, const std::string& errorLog);

struct ClickOptions {
    std::vector<std::string> program;  // Setup, or the floor with the recorder as its argument
    std::string button;                // as named in the layout table
    std::string stamp;                 // where the started recorder notes when it ran
    int clicks = 0;
    std::string errorLog;
};

// Clicks a button of the running program again and again; each sample is
// the time from the click leaving to the started recorder running.
void RunClicks(const ClickOptions& options);

struct UnpackOptions {
    std::string setup;
    std::string chosen;  // the folder typed into the folder dialog
    std::string unzip;   // the medium's unzip tool and archive, for the run alone
    std::string archive;
    int rounds = 0;
    std::string errorLog;
    std::vector<std::string> setupArguments;  // given to the program measured
};

// Per round, one unpacking through Setup (from Enter in the folder dialog
// to the question being shown) and one run of the same unzip command alone.
void RunUnpacks(const UnpackOptions& options);

}  // namespace zuk::bench
