#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "bench/harness/ChildProcess.h"
#include "bench/harness/Clock.h"
#include "bench/harness/Form1Geometry.h"
#include "bench/harness/Runs.h"
#include "bench/harness/SyntheticInput.h"
#include "bench/harness/WindowWatch.h"
#include "bench/harness/XConnection.h"
#include "core/menu/BuiltInMenu.h"
#include "core/interfaces/Platform.h"

namespace zuk::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUpRounds = 1;
// The folder dialog bears the prompt as its title; the question, the
// application title.
const std::string kDialogTitle = BuiltInMenu().Action(BuiltInMenu().Named("cmdsimvec")).unpack.prompt;
const std::string kQuestionTitle = BuiltInMenu().caption;
constexpr std::int64_t kUnpackTimeoutNs = 120'000 * kNsPerMs;
constexpr std::int64_t kDialogTimeoutNs = 10'000 * kNsPerMs;

// The processor time that all of a program's threads have had so far, from
// the scheduler's own account (nanoseconds); 0 where it cannot be read.
std::int64_t ProcessorTimeNs(pid_t pid) {
    std::int64_t total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        std::int64_t onCpu = 0;
        if (stat >> onCpu) total += onCpu;
    }
    return total;
}

void RequireSimulator(const fs::path& target, const std::string& after) {
    if (!fs::is_regular_file(target / "zuk.exe"))
        throw std::runtime_error(after + " left no zuk.exe in " + target.string());
}

// Through Setup: click, choose the folder, and time Enter to the question.
struct ThroughSetup {
    std::int64_t elapsedNs;
    std::int64_t processorNs;  // Setup's own, all threads, Enter to the question
};

ThroughSetup UnpackThroughSetup(XConnection& x, SyntheticInput& input, ChildProcess& setup, Window form1,
                                const UnpackOptions& options, const fs::path& target) {
    x.Drain();
    input.QueueClick();
    input.Send();
    const Appearance dialog = WaitForWindow(x, setup, kDialogTitle, kDialogTimeoutNs);
    WaitForFocus(x, setup, dialog.window, kDialogTimeoutNs);

    // The name field may hold a proposal of its own; it is replaced. The
    // dialog's completion list has its say before Enter, outside the time.
    input.QueueKey(XK_a, kControl);
    input.Send();
    input.Type(options.chosen);
    SleepMs(300);
    x.Drain();

    input.QueueKey(XK_Return);
    const std::int64_t processorBefore = ProcessorTimeNs(setup.Pid());
    const std::int64_t entered = MonotonicNs();
    input.Send();
    try {
        WaitForHidden(x, setup, dialog.window, kDialogTimeoutNs);
    } catch (const std::runtime_error&) {
        throw std::runtime_error("the folder dialog did not take the typed folder " + options.chosen +
                                 ": Enter left it open");
    }
    const Appearance question = WaitForWindow(x, setup, kQuestionTitle, kUnpackTimeoutNs, form1);
    const std::int64_t processorAfter = ProcessorTimeNs(setup.Pid());

    // The warning bears the same title; only the question follows a good unpacking.
    RequireSimulator(target, "the unpacking through Setup");
    WaitForFocus(x, setup, question.window, kDialogTimeoutNs);
    input.QueueKey(XK_n);  // No: the simulator is not started
    input.Send();
    WaitForHidden(x, setup, question.window, kDialogTimeoutNs);
    return {question.mappedNs - entered, processorAfter - processorBefore};
}

// The same command line, run directly and waited for.
std::int64_t UnpackAlone(const UnpackOptions& options, const fs::path& target) {
    const std::int64_t started = MonotonicNs();
    ChildProcess unzip({options.unzip, options.archive, "-d", target.string()}, options.errorLog);
    const int status = unzip.Wait();
    const std::int64_t ended = MonotonicNs();
    RequireSimulator(target, "the unzip tool (" + DescribeEnd(status) + ")");
    return ended - started;
}

}  // namespace

void RunUnpacks(const UnpackOptions& options) {
    const fs::path target = fs::path(options.chosen) / "ZUK";
    XConnection x;
    SyntheticInput input(x.Get());
    std::vector<std::string> command{options.setup};
    command.insert(command.end(), options.setupArguments.begin(), options.setupArguments.end());
    ChildProcess setup(command, options.errorLog);
    const FirstPaint paint = WaitForFirstPaint(x, setup, 60'000 * kNsPerMs);
    SleepMs(500);
    const ScreenPoint centre = ButtonCentre(x, paint.window, "cmdsimvec");
    input.MovePointer(centre.x, centre.y);

    for (int i = 0; i < kWarmUpRounds + options.rounds; ++i) {
        fs::remove_all(target);
        const ThroughSetup throughSetup = UnpackThroughSetup(x, input, setup, paint.window, options, target);
        SleepMs(100);

        fs::remove_all(target);
        const std::int64_t alone = UnpackAlone(options, target);
        if (i >= kWarmUpRounds)
            std::cout << "unpack_setup_ns " << throughSetup.elapsedNs << "\n"
                      << "unpack_setup_cpu_ns " << throughSetup.processorNs << "\n"
                      << "unpack_alone_ns " << alone << std::endl;
    }
    fs::remove_all(target);
}

}  // namespace zuk::bench
