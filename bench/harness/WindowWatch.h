// Waiting for what the program under test does with its windows.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bench/harness/ChildProcess.h"
#include "bench/harness/XConnection.h"

namespace zuk::bench {

struct FirstPaint {
    Window window = 0;          // the top-level window first drawn into
    std::int64_t mappedNs = 0;  // monotonic stamps, as the events arrived
    std::int64_t paintedNs = 0;
};

// Follows a program that has just been started until its first drawing into
// a shown top-level window has reached the server. The connection must have
// been opened before the program started, so no window escapes the watch.
// With `everyDrawing`, every later drawing into the windows is reported too.
FirstPaint WaitForFirstPaint(XConnection& x, ChildProcess& program, std::int64_t timeoutNs, bool everyDrawing = false);

// Follows the window's drawing for `forNs`: the stamp of the last drawing into
// it that reached the server (`since` when there was none). The window must be
// watched for every drawing.
std::int64_t LastDrawing(XConnection& x, Window window, std::int64_t since, std::int64_t forNs);

struct Appearance {
    Window window = 0;
    std::int64_t mappedNs = 0;
};

// Waits for a top-level window with this title to be shown, skipping `except`.
Appearance WaitForWindow(XConnection& x, ChildProcess& program, const std::string& title, std::int64_t timeoutNs,
                         Window except = None);

void WaitForFocus(XConnection& x, ChildProcess& program, Window window, std::int64_t timeoutNs);
void WaitForHidden(XConnection& x, ChildProcess& program, Window window, std::int64_t timeoutNs);

}  // namespace zuk::bench
