/*
 * Holds the monitor layout, screen depth and resolution in one mutex-guarded state that starts as
 * a single 1024 x 768 monitor. A monitor handle carries the layout generation in its upper 32 bits
 * and the monitor's index in its lower bits. SetMonitors bumps the generation, so GetMonitorInfo
 * refuses handles from an earlier layout. Point and rectangle lookups pick a containing or
 * most-overlapped monitor; otherwise they apply the caller's fallback flag, using the nearest
 * monitor. Monitor 0 is the primary one and is always present, since empty layouts are refused.
 */
#include "platform/base/Monitors.h"

#include "platform/base/Kernel.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace win {

namespace {

struct MonitorState {
    std::mutex mutex;
    std::vector<MonitorLayout> monitors;
    uint32_t generation = 1;
    int bitsPerPixel = 32;
    int logPixels = 96;
};

std::vector<MonitorLayout> DefaultMonitors()
{
    // The work area is the full width with the bottom 30 rows left out.
    return { { { 0, 0, 1024, 768 }, { 0, 0, 1024, 738 } } };
}

MonitorState& TheMonitors()
{
    static MonitorState state { {}, DefaultMonitors(), 1, 32, 96 };
    return state;
}

HMONITOR Encode(const MonitorState& s, size_t index)
{
    // The generation is never 0, so no handle is 0, even for index 0: generation 1 with index 2
    // gives 0x100000002.
    return HMONITOR((static_cast<uintptr_t>(s.generation) << 32) | index);
}

// The index behind a handle of the current layout, or -1.
long Decode(const MonitorState& s, HMONITOR h)
{
    const uint32_t generation = static_cast<uint32_t>(h.raw() >> 32);
    const size_t index = static_cast<uint32_t>(h.raw() & 0xFFFFFFFFu);
    // Also fails for any handle made before the last SetMonitors, even when its index still
    // exists.
    if (generation != s.generation || index >= s.monitors.size())
        return -1;
    return static_cast<long>(index);
}

int64_t Area(const RECT& a, const RECT& b)
{
    // The overlap of the two rectangles, in 64 bits. For example, {0,0,100,100} and
    // {50,50,200,200} give 50 x 50 = 2500; rectangles that only touch or are apart give 0.
    const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return (w > 0 && h > 0) ? w * h : 0;
}

int64_t DistanceSquared(const RECT& r, POINT p)
{
    // Right and bottom edges are exclusive, so the closest column is right - 1: for a monitor
    // spanning 0..1024, x = 1030 gives dx = 7, and any point inside gives 0.
    const int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - (r.right - 1) : 0);
    const int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - (r.bottom - 1) : 0);
    return dx * dx + dy * dy;
}

HMONITOR Fallback(const MonitorState& s, size_t nearest, DWORD flags)
{
    // MONITOR_DEFAULTTONULL and any other unlisted flag give null.
    switch (flags) {
    case MONITOR_DEFAULTTOPRIMARY:
        return Encode(s, 0);
    case MONITOR_DEFAULTTONEAREST:
        return Encode(s, nearest);
    default:
        return nullptr;
    }
}

size_t NearestTo(const MonitorState& s, POINT p)
{
    size_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < s.monitors.size(); ++i) {
        const int64_t d = DistanceSquared(s.monitors[i].monitor, p);
        // The comparison is strictly smaller, so ties go to the lower index.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

bool SetMonitors(std::vector<MonitorLayout> monitors)
{
    if (monitors.empty())
        return false;
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    s.monitors = std::move(monitors);
    // Skips 0 on wrap-around, which keeps every handle non-zero and means generation 0 is never
    // valid.
    if (++s.generation == 0)
        s.generation = 1;
    return true;
}

std::vector<MonitorLayout> GetMonitors()
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    return s.monitors;
}

void ResetMonitors()
{
    // Goes through SetMonitors, so handles from the layout before the reset die as well.
    SetMonitors(DefaultMonitors());
    SetScreenBitsPerPixel(32);
    SetScreenLogPixels(96);
}

int ScreenBitsPerPixel()
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    return s.bitsPerPixel;
}

void SetScreenBitsPerPixel(int bits)
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    s.bitsPerPixel = bits;
}

int ScreenLogPixels()
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    return s.logPixels;
}

void SetScreenLogPixels(int dpi)
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    s.logPixels = dpi;
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    for (size_t i = 0; i < s.monitors.size(); ++i)
        if (DistanceSquared(s.monitors[i].monitor, pt) == 0)
            return Encode(s, i);
    return Fallback(s, NearestTo(s, pt), flags);
}

HMONITOR MonitorFromRect(const RECT& rc, DWORD flags)
{
    // An empty rectangle (a window of no size) lies where its corner is.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return MonitorFromPoint({ rc.left, rc.top }, flags);
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    size_t best = 0;
    int64_t bestArea = 0;
    for (size_t i = 0; i < s.monitors.size(); ++i) {
        const int64_t a = Area(s.monitors[i].monitor, rc);
        // The largest overlap wins, the earliest on a tie; a rectangle off every monitor leaves
        // bestArea at 0.
        if (a > bestArea) {
            bestArea = a;
            best = i;
        }
    }
    if (bestArea > 0)
        return Encode(s, best);
    // A rectangle off every monitor falls back by its centre: {2000,0,2100,100} uses (2050,50).
    const POINT centre { rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2 };
    return Fallback(s, NearestTo(s, centre), flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info)
{
    // Smaller records are refused. A cbSize larger than the structure is accepted, and only the
    // classic fields are written.
    if (!info || info->cbSize < sizeof(MONITORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    const long index = Decode(s, monitor);
    if (index < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->rcMonitor = s.monitors[index].monitor;
    info->rcWork = s.monitors[index].work;
    info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

RECT PrimaryMonitorRect()
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    // Index 0 always exists because SetMonitors refuses an empty list.
    return s.monitors[0].monitor;
}

RECT PrimaryWorkArea()
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    return s.monitors[0].work;
}

bool SetPrimaryWorkArea(const RECT& work)
{
    // An empty or inverted work area is refused, and the old one is kept.
    if (work.right <= work.left || work.bottom <= work.top)
        return false;
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    s.monitors[0].work = work;
    return true;
}

RECT VirtualScreenRect()
{
    MonitorState& s = TheMonitors();
    std::lock_guard lock(s.mutex);
    // Starting from monitor 0 rather than from an empty rectangle keeps a layout that lies away
    // from the origin from being stretched to 0,0.
    RECT r = s.monitors[0].monitor;
    for (const auto& m : s.monitors) {
        r.left = std::min(r.left, m.monitor.left);
        r.top = std::min(r.top, m.monitor.top);
        r.right = std::max(r.right, m.monitor.right);
        r.bottom = std::max(r.bottom, m.monitor.bottom);
    }
    return r;
}

} // namespace win
