// zukbench: the measuring half of the benchmark. It starts the programs,
// drives them through a real X server and prints raw samples; the report
// script turns them into medians and ratios.
//
//   zukbench paint SETTLE_MS ERROR_LOG PROGRAM [ARGS...]
//   zukbench click BUTTON STAMP_FILE CLICKS ERROR_LOG PROGRAM [ARGS...]
//   zukbench unpack SETUP CHOSEN_FOLDER UNZIP ARCHIVE ROUNDS ERROR_LOG [SETUP_ARGS...]
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "bench/harness/Runs.h"

namespace {

int Usage() {
    std::cerr << "usage: zukbench paint SETTLE_MS ERROR_LOG PROGRAM [ARGS...]\n"
                 "       zukbench click BUTTON STAMP_FILE CLICKS ERROR_LOG PROGRAM [ARGS...]\n"
                 "       zukbench unpack SETUP CHOSEN_FOLDER UNZIP ARCHIVE ROUNDS ERROR_LOG [SETUP_ARGS...]\n";
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 4 && args[0] == "paint") {
            zuk::bench::RunPaint({args.begin() + 3, args.end()}, std::stoi(args[1]), args[2]);
        } else if (args.size() >= 6 && args[0] == "click") {
            zuk::bench::RunClicks({{args.begin() + 5, args.end()}, args[1], args[2], std::stoi(args[3]), args[4]});
        } else if (args.size() >= 7 && args[0] == "unpack") {
            zuk::bench::RunUnpacks(
                {args[1], args[2], args[3], args[4], std::stoi(args[5]), args[6], {args.begin() + 7, args.end()}});
        } else {
            return Usage();
        }
    } catch (const std::exception& error) {
        std::cerr << "zukbench " << args[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
