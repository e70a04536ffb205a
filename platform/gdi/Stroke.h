#pragma once

// How a pen paints lines: one-pixel cosmetic lines (Bresenham, end point left out, dash styles
// with the background colour in the gaps when the background mode is opaque) and wide pens
// (round caps and joins unless the pen says otherwise).

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Scan.h"

#include <algorithm>
#include <cstdlib>

#include <vector>

namespace gdi {

class DeviceContext;
class Pen;

// Strokes a polyline given in surface coordinates. closed adds the segment back to the start.
// For one-pixel pens the last point is not painted (unless closed).
void StrokePolyline(DeviceContext& dc, const Pen& pen, const std::vector<win::POINT>& points, bool closed);

// The pixels a one-pixel line from a to b covers, b excluded, in drawing order: visit(step, x,
// y) for the steps whose pixel lies inside bounds (the line's path does not depend on bounds).
template<class Visit> void LinePixels(win::POINT a, win::POINT b, const win::RECT& bounds, Visit&& visit);
// Every pixel, for short lines.
std::vector<win::POINT> LinePixels(win::POINT a, win::POINT b);
// The number of pixels LinePixels gives for the line.
int64_t LineSteps(win::POINT a, win::POINT b);

// The pixels a wide pen of the given width covers along a polyline, within rows.
Region WideStrokeRegion(
    const std::vector<win::POINT>& points, bool closed, int width, int penStyle, RowRange rows = {});

template<class Visit> void LinePixels(win::POINT a, win::POINT b, const win::RECT& bounds, Visit&& visit)
{
    // Bresenham in closed form: at step i along the major axis the minor coordinate has moved
    // floor((d + 2 * dm * i - 1) / (2 * d)) times, halves rounding toward the start. This lets a
    // far-out line visit only the steps inside bounds.
    const int64_t dx = std::llabs(int64_t(b.x) - a.x), dy = std::llabs(int64_t(b.y) - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (major == 0)
        return;
    // The steps whose major coordinate lies inside bounds.
    const int64_t origin = xMajor ? a.x : a.y;
    const int s = xMajor ? sx : sy;
    const int64_t lo = xMajor ? bounds.left : bounds.top, hi = (xMajor ? bounds.right : bounds.bottom) - 1;
    int64_t first = 0, last = major - 1;
    if (s > 0) {
        first = std::max<int64_t>(first, lo - origin);
        last = std::min<int64_t>(last, hi - origin);
    } else {
        first = std::max<int64_t>(first, origin - hi);
        last = std::min<int64_t>(last, origin - lo);
    }
    for (int64_t i = first; i <= last; ++i) {
        const int64_t moved = (major + 2 * minor * i - 1) / (2 * major);
        const int64_t x = xMajor ? a.x + sx * i : a.x + sx * moved;
        const int64_t y = xMajor ? a.y + sy * moved : a.y + sy * i;
        if (y < bounds.top || y >= bounds.bottom || x < bounds.left || x >= bounds.right)
            continue;
        visit(i, static_cast<int>(x), static_cast<int>(y));
    }
}

} // namespace gdi
