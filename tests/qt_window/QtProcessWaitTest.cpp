// The live wait for a program: work readied meanwhile goes on in steps while
// the program runs, and none after the wait has returned; a quit asked for
// during the wait neither wakes it over and over nor gets lost.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <time.h>

#include <limits>

#include "backends/qt/QtProcessOps.h"
#include "tests/qt_window/Sleeper.h"

namespace zuk::test {
namespace {

struct StepCase {
    const char* what;
    int steps;  // the work says it has more to do this many times
    bool allDone;
};

const StepCase kCases[] = {
    {"work that ends", 3, true},
    {"work that never ends", std::numeric_limits<int>::max(), false},
};

TEST(QtProcessWaitTest, IdleWorkGoesOnInStepsOnlyWhileTheProgramRuns) {
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        QtProcessOps processes([&calls, &c] { return ++calls < c.steps; });
        const Sleeper sleeper;
        const ProcessHandle process = processes.Open(sleeper.pid);
        ASSERT_NE(process, 0u);

        EXPECT_TRUE(processes.Wait(process));
        processes.Close(process);
        const int callsAtTheEnd = calls;
        if (c.allDone)
            EXPECT_EQ(callsAtTheEnd, c.steps);  // every step, one call each
        else
            EXPECT_GT(callsAtTheEnd, 1);  // many idle moments in 0.3 s
        QApplication::processEvents();
        EXPECT_EQ(calls, callsAtTheEnd) << "a step after the wait had returned";
    }
}

// Processor time that this process has used, in seconds.
double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Whether the process has ended, leaving it to be collected.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

TEST(QtProcessWaitTest, AQuitDuringTheWaitSleepsUntilTheProgramEndsAndThenGoesOn) {
    constexpr double kRunsFor = 1.0;  // seconds, as the sleeper is told
    QtProcessOps processes;
    const Sleeper sleeper("1");
    const ProcessHandle process = processes.Open(sleeper.pid);
    ASSERT_NE(process, 0u);

    bool waited = false;
    bool endedAtReturn = false;
    double waitedFor = 0;
    double cpuDuringWait = 0;
    QObject context;
    // The wait runs inside the application's loop, as the launcher's action
    // does, and the quit comes a little after it has begun.
    QTimer::singleShot(0, &context, [&] {
        QTimer::singleShot(100, &context, [] { QCoreApplication::quit(); });
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = CpuSeconds();
        waited = processes.Wait(process);
        cpuDuringWait = CpuSeconds() - cpuBefore;
        waitedFor = static_cast<double>(clock.elapsed()) / 1000.0;
        endedAtReturn = HasEnded(sleeper.pid);
    });
    // Should the quit get lost, the loop ends with another status later on.
    QTimer::singleShot(10000, &context, [] { QCoreApplication::exit(7); });

    EXPECT_EQ(QApplication::exec(), 0) << "the quit did not go on after the wait";
    processes.Close(process);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(endedAtReturn) << "the wait returned before the program had ended";
    EXPECT_GE(waitedFor, kRunsFor - 0.1);
    // A wait that wakes over and over burns most of the second it waits.
    EXPECT_LT(cpuDuringWait, 0.2 * kRunsFor) << "the wait spun for " << waitedFor << " s";
}

}  // namespace
}  // namespace zuk::test
