#pragma once

// The monitors of the desktop: their rectangles and work areas (the part no task bar covers).
// The display backend sets them from its screen; tests set them directly.

#include "platform/base/Types.h"

#include <vector>

namespace win {

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags = 0;
};
static_assert(sizeof(MONITORINFO) == 40, "callers pass the classic 40-byte record");

struct MonitorLayout {
    RECT monitor;
    RECT work;
};

// The first monitor is the primary one. An empty list is refused (there is always a desktop).
// Handles given out for an earlier layout die with it.
bool SetMonitors(std::vector<MonitorLayout> monitors);
std::vector<MonitorLayout> GetMonitors();
void ResetMonitors(); // one 1024 x 768 monitor with a 30-pixel task bar at the bottom

HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(const RECT& rc, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// The primary monitor's rectangles, as the screen-size metrics and SPI_GETWORKAREA see them.
RECT PrimaryMonitorRect();
RECT PrimaryWorkArea();
bool SetPrimaryWorkArea(const RECT& work);
// The bounding rectangle of all monitors.
RECT VirtualScreenRect();

} // namespace win

namespace win {

// The screen's colour depth and resolution as GetDeviceCaps of a screen DC reports them.
int ScreenBitsPerPixel(); // 32
void SetScreenBitsPerPixel(int bits);
int ScreenLogPixels(); // 96 in both directions
void SetScreenLogPixels(int dpi);

} // namespace win
