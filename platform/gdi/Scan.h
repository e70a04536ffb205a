#pragma once

// Scan conversion shared by drawing and region construction: which pixels a shape covers,
// as horizontal spans. Coordinates are integers in one space (logical or surface).

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

#include <functional>
#include <vector>

namespace gdi {

// A span of row y covering x0 <= x < x1.
using SpanSink = std::function<void(int y, int x0, int x1)>;

// The rows a scan produces: drawing asks only for the rows its clip can show, so that a shape
// with far-out coordinates costs no more than its visible part. Regions are limited to
// +-2^20 rows.
struct RowRange {
    int first = -(1 << 20);
    int last = 1 << 20; // exclusive
};
// The rows of a clip region, widened by one row each way (outlines look at their neighbours).
RowRange RowsOf(const Region& clip);

// Polygons: a pixel is inside when its top-left corner (x, y) is inside the outline; points
// exactly on a left or top edge are in, on a right or bottom edge out. Several outlines together
// with ALTERNATE (even-odd) or WINDING (non-zero) filling.
void ScanPolygons(const std::vector<std::vector<win::POINT>>& polygons, int fillMode, const SpanSink& sink,
    RowRange rows = {});

// Shapes with one span per row (ellipses, rounded rectangles): rows[y - top] = [left, right)
// (empty when left >= right).
struct RowShape {
    int top = 0;
    std::vector<std::pair<int, int>> rows;

    bool Empty() const { return rows.empty(); }
    bool Contains(int x, int y) const;
};

// The ellipse inscribed in the pixels left..right-1, top..bottom-1.
RowShape EllipseShape(const win::RECT& box, RowRange rows = {});
// A rectangle with corners cut by quarter ellipses of cornerW x cornerH.
RowShape RoundRectShape(const win::RECT& box, int cornerW, int cornerH, RowRange rows = {});

void ScanShape(const RowShape& shape, const SpanSink& sink);
// The pixels of the shape that touch (4-neighbourhood) a pixel outside it: a one-pixel outline.
void ScanOutline(const RowShape& shape, const SpanSink& sink);
// Only the pixels that are inside the shape but not on its outline.
void ScanInterior(const RowShape& shape, const SpanSink& sink);

Region RegionFromSpans(const std::function<void(const SpanSink&)>& producer);

} // namespace gdi
