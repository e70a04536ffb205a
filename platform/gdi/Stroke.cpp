/*
 * Rasterises pen strokes into a device context's canvas. StrokePolyline picks the path by pen
 * width. One-pixel pens walk each segment with the closed-form LinePixels from the header, and a
 * dash pattern runs on across the whole polyline. Wider pens go through WideStrokeRegion, which
 * collects one-row boxes from a quadrilateral per segment plus discs at joins and round caps,
 * merges them into a pixman region, and fills it rectangle by rectangle.
 */
#include "platform/gdi/Stroke.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Scan.h"

#include <cmath>
#include <cstdlib>

namespace gdi {

// The larger of the two axis distances, which is the major-axis step count LinePixels walks with b
// left out. For example, (0,0) to (5,-3) gives 5. The int64 arithmetic keeps extreme int32
// coordinates from overflowing.
int64_t LineSteps(win::POINT a, win::POINT b)
{
    return std::max(std::llabs(int64_t(b.x) - a.x), std::llabs(int64_t(b.y) - a.y));
}

std::vector<win::POINT> LinePixels(win::POINT a, win::POINT b)
{
    std::vector<win::POINT> out;
    // Bounds spanning nearly the whole int range, so in practice every step of the line is
    // collected.
    const win::RECT all { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX };
    LinePixels(a, b, all, [&](int64_t, int x, int y) { out.push_back({ x, y }); });
    return out;
}

namespace {

// The disc's box starts width/2 up and left of c. For width 5 at (10,10) the box is (8,8,13,13),
// centred on the pixel; for width 4 it is (8,8,12,12). Each scanned span becomes a one-row box.
void AddDisc(std::vector<pixman_box32_t>& boxes, win::POINT c, int width, RowRange rows)
{
    const int lo = width / 2;
    const RowShape disc = EllipseShape({ c.x - lo, c.y - lo, c.x - lo + width, c.y - lo + width }, rows);
    ScanShape(disc, [&](int y, int x0, int x1) { boxes.push_back({ x0, y, x1, y + 1 }); });
}

} // namespace

Region WideStrokeRegion(
    const std::vector<win::POINT>& points, bool closed, int width, int penStyle, RowRange rows)
{
    std::vector<pixman_box32_t> boxes;
    const int cap = penStyle & win::PS_ENDCAP_MASK;
    const size_t n = points.size();
    // An empty list gives zero segments, which keeps n - 1 from wrapping around.
    const size_t segments = closed ? n : (n ? n - 1 : 0);
    const double half = width / 2.0;
    for (size_t i = 0; i < segments; ++i) {
        const win::POINT a = points[i], b = points[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        // A zero-length segment adds no quadrilateral; its point still gets a disc in the loop
        // below unless it is an open end without a round cap.
        if (len == 0)
            continue;
        // The normal scaled to half the width. For (0,0) to (10,0) at width 4: len is 10, nx is 0
        // and ny is 2, so the quadrilateral spans y from -2 to 2.
        const double nx = -dy / len * half, ny = dx / len * half;
        double ex = 0, ey = 0;
        // Only the two ends of an open polyline can be extended by a square cap.
        const bool first = i == 0 && !closed, last = i + 1 == segments && !closed;
        if (cap == win::PS_ENDCAP_SQUARE) {
            ex = dx / len * half;
            ey = dy / len * half;
        }
        // Pixels are sampled at their top-left corners, so the pixel-centre outline moves up
        // and left by half a pixel: the +0.5 and -0.5 cancel.
        const double ax = a.x - (first ? ex : 0), ay = a.y - (first ? ey : 0);
        const double bx = b.x + (last ? ex : 0), by = b.y + (last ? ey : 0);
        std::vector<win::POINT> quad = {
            { static_cast<int>(std::lround(ax + nx)), static_cast<int>(std::lround(ay + ny)) },
            { static_cast<int>(std::lround(bx + nx)), static_cast<int>(std::lround(by + ny)) },
            { static_cast<int>(std::lround(bx - nx)), static_cast<int>(std::lround(by - ny)) },
            { static_cast<int>(std::lround(ax - nx)), static_cast<int>(std::lround(ay - ny)) },
        };
        // With the winding rule the quadrilateral fills the same whichever way it turns.
        ScanPolygons(
            { quad }, win::WINDING,
            [&](int y, int x0, int x1) {
                boxes.push_back({ x0, y, x1, y + 1 });
            },
            rows);
    }
    // Joins (always) and caps (round unless flat or square) are discs.
    for (size_t i = 0; i < n; ++i) {
        // Only the first and last points of an open polyline count as ends; every point of a
        // closed one is a join.
        const bool end = !closed && (i == 0 || i + 1 == n);
        if (!end || cap == win::PS_ENDCAP_ROUND)
            AddDisc(boxes, points[i], width, rows);
    }
    Region r;
    // With no boxes, r stays an empty region.
    if (!boxes.empty()) {
        pixman_region32_t tmp;
        // tmp holds the collected boxes; it is unioned into the empty r and then finalised to
        // release its storage.
        pixman_region32_init_rects(&tmp, boxes.data(), static_cast<int>(boxes.size()));
        pixman_region32_union(r.Raw(), r.Raw(), &tmp);
        pixman_region32_fini(&tmp);
    }
    return r;
}

void StrokePolyline(DeviceContext& dc, const Pen& pen, const std::vector<win::POINT>& points, bool closed)
{
    if (pen.IsNull() || points.empty())
        return;
    Canvas canvas(dc);
    const Ink ink = PenInk(dc, pen);
    if (pen.Width() > 1) {
        const Region r
            = WideStrokeRegion(points, closed, pen.Width(), pen.FullStyle(), RowsOf(canvas.Clip()));
        for (const win::RECT& rc : r.Rects())
            canvas.Rect(rc, ink);
        return;
    }
    const std::vector<int>& dashes = pen.Dashes();
    Ink gap;
    // Gaps are painted in the background colour only in opaque mode.
    if (!dashes.empty() && dc.State().bkMode == win::OPAQUE)
        gap = SolidInk(dc, dc.State().bkColor, dc.State().rop2);
    int64_t period = 0;
    for (int run : dashes)
        period += run;
    // Which dash a pixel falls in: the style runs on along the whole polyline.
    auto inDash = [&](int64_t position) {
        // With dashes {3,2} the period is 5. Position 7 gives p = 2 < 3, run 0 (even), so it is
        // drawn in ink. Position 9 gives p = 4, then 1 < 2 in run 1 (odd), so it is a gap.
        int64_t p = position % period;
        for (size_t k = 0; k < dashes.size(); ++k) {
            if (p < dashes[k])
                return k % 2 == 0;
            p -= dashes[k];
        }
        return true;
    };
    const win::RECT bounds = canvas.Clip().Bounds();
    const size_t n = points.size();
    // points is non-empty here, so n - 1 cannot wrap.
    const size_t segments = closed ? n : n - 1;
    int64_t travelled = 0;
    for (size_t i = 0; i < segments; ++i) {
        const win::POINT a = points[i], b = points[(i + 1) % n];
        // b is left out, so a shared vertex is painted once, by the segment that starts there.
        LinePixels(a, b, bounds, [&](int64_t step, int x, int y) {
            if (period == 0)
                canvas.Dot(x, y, ink);
            else
                canvas.Dot(x, y, inDash(travelled + step) ? ink : gap);
        });
        // The full step count is added, not just the visited steps, so clipping does not shift the
        // dash phase of later segments.
        travelled += LineSteps(a, b);
    }
}

} // namespace gdi
