/*
 * Turns the X event stream into waits for a paint, a window, the focus or a closing. Most go
 * through Watch, which feeds events to a handler until it accepts one, and gives up when time runs
 * out or the program has ended. Events that a wait reads without accepting are dropped, so a later
 * wait cannot find them. Times are taken when an event is read, on the benchmark's own clock.
 */
#include "bench/harness/WindowWatch.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "bench/harness/Clock.h"

namespace zuk::bench {

namespace {

// Events are read in slices so that a program that died is noticed.
constexpr std::int64_t kSliceNs = 100 * kNsPerMs;

// Running also stores the wait status when it reaps the program, which is what EndStatus reports
// here.
void RequireRunning(ChildProcess& program, const std::string& waitingFor) {
    if (!program.Running())
        throw std::runtime_error("the program (" + program.CommandLine() + ") " + DescribeEnd(program.EndStatus()) +
                                 " while waiting for " + waitingFor);
}

// Runs `handle` on every event until it returns true or the time is up.
void Watch(XConnection& x, ChildProcess& program, std::int64_t timeoutNs, const std::string& waitingFor,
           const std::function<bool(const XEvent&)>& handle) {
    const std::int64_t deadline = MonotonicNs() + timeoutNs;
    for (;;) {
        XEvent event;
        const std::int64_t now = MonotonicNs();
        // Tested before each event, so a steady stream of unwanted events cannot hold off the
        // timeout.
        if (now >= deadline) throw std::runtime_error("timed out waiting for " + waitingFor);
        if (x.NextEvent(event, std::min(deadline, now + kSliceNs))) {
            if (handle(event)) return;
        } else {
            // Reached only when a slice brought no event, so what a program sent before it died is
            // handled first.
            RequireRunning(program, waitingFor);
        }
    }
}

}  // namespace

FirstPaint WaitForFirstPaint(XConnection& x, ChildProcess& program, std::int64_t timeoutNs, bool everyDrawing) {
    FirstPaint result;
    std::set<Window> shown;
    Watch(x, program, timeoutNs, "the first paint", [&](const XEvent& event) {
        const std::int64_t now = MonotonicNs();
        if (event.type == CreateNotify && event.xcreatewindow.parent == x.Root()) {
            // Drawing is watched from creation on, before the window is mapped, so that its first
            // paint is not missed.
            x.WatchDrawing(event.xcreatewindow.window, everyDrawing);
        } else if (event.type == MapNotify && event.xmap.event == x.Root()) {
            shown.insert(event.xmap.window);
            // Kept from the first top-level window mapped, even if a different one is painted
            // first.
            if (result.mappedNs == 0) result.mappedNs = now;
        } else if (x.IsDamage(event) && shown.count(XConnection::DamagedWindow(event)) != 0) {
            result.window = XConnection::DamagedWindow(event);
            result.paintedNs = now;
            return true;
        }
        return false;
    });
    return result;
}

// Reads events for the whole of forNs and does not stop early. With 500 ms and drawings read at
// 120 and 340 ms, the stamp from 340 ms is returned; with none, `since` comes back unchanged.
std::int64_t LastDrawing(XConnection& x, Window window, std::int64_t since, std::int64_t forNs) {
    const std::int64_t deadline = MonotonicNs() + forNs;
    std::int64_t last = since;
    XEvent event;
    while (x.NextEvent(event, deadline)) {
        if (x.IsDamage(event) && XConnection::DamagedWindow(event) == window) last = MonotonicNs();
    }
    return last;
}

Appearance WaitForWindow(XConnection& x, ChildProcess& program, const std::string& title, std::int64_t timeoutNs,
                         Window except) {
    Appearance result;
    Watch(x, program, timeoutNs, "a window titled \"" + title + "\"", [&](const XEvent& event) {
        if (event.type != MapNotify || event.xmap.event != x.Root() || event.xmap.window == except) return false;
        // Taken before the title is fetched, so that the lookup does not add to the measured time.
        // The title is compared once per mapping; a later change of title is not noticed.
        const std::int64_t now = MonotonicNs();
        if (x.TitleOf(event.xmap.window) != title) return false;
        result = {event.xmap.window, now};
        return true;
    });
    return result;
}

// Asks for the focused window every 5 ms instead of waiting for an event, so a window that already
// has the focus returns at once.
void WaitForFocus(XConnection& x, ChildProcess& program, Window window, std::int64_t timeoutNs) {
    const std::int64_t deadline = MonotonicNs() + timeoutNs;
    while (x.FocusedTopLevel() != window) {
        if (MonotonicNs() >= deadline) throw std::runtime_error("timed out waiting for a window to take the focus");
        RequireRunning(program, "the focus");
        SleepMs(5);
    }
}

void WaitForHidden(XConnection& x, ChildProcess& program, Window window, std::int64_t timeoutNs) {
    Watch(x, program, timeoutNs, "a window to close", [&](const XEvent& event) {
        return (event.type == UnmapNotify && event.xunmap.window == window) ||
               (event.type == DestroyNotify && event.xdestroywindow.window == window);
    });
}

}  // namespace zuk::bench
