// The resolution a window is drawn at, and the system metrics that go with
// it. The per-window functions came with Windows 10; on older systems the
// process runs at the system DPI and the older calls give the same answers.
#pragma once

#include <windows.h>

namespace zuk {

inline constexpr UINT kDefaultDpi = 96;

// The DPI of the monitor the window is on (per-monitor aware), or the
// system DPI.
UINT DpiOfWindow(HWND window);

// The DPI every window of the process starts from.
UINT SystemDpi();

// A system metric (GetSystemMetrics) as it is at the given DPI.
int MetricForDpi(int index, UINT dpi);

// The outer size of a window of this style whose client area is `client`
// at the given DPI: the frame and title bar at that DPI.
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace zuk
