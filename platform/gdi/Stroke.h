#pragma once

// How a pen paints lines: one-pixel cosmetic lines (Bresenham, end point left out, dash styles
// with the background colour in the gaps when the background mode is opaque) and wide pens
// (round caps and joins unless the pen says otherwise).

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

#include <vector>

namespace gdi {

class DeviceContext;
class Pen;

// Strokes a polyline given in surface coordinates. closed adds the segment back to the start.
// For one-pixel pens the last point is not painted (unless closed).
void StrokePolyline(DeviceContext& dc, const Pen& pen, const std::vector<win::POINT>& points, bool closed);

// The pixels a one-pixel line from a to b covers, b excluded, in drawing order.
std::vector<win::POINT> LinePixels(win::POINT a, win::POINT b);

// The pixels a wide pen of the given width covers along a polyline.
Region WideStrokeRegion(const std::vector<win::POINT>& points, bool closed, int width, int penStyle);

} // namespace gdi
