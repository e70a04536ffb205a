#include "platform/gdi/Stroke.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Scan.h"

#include <cmath>
#include <cstdlib>

namespace gdi {

std::vector<win::POINT> LinePixels(win::POINT a, win::POINT b)
{
    std::vector<win::POINT> out;
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    const int steps = std::max(dx, dy);
    out.reserve(static_cast<size_t>(steps));
    if (dx >= dy) {
        // x-major: one pixel per column; the minor coordinate rounds to the nearest, halves
        // toward the start so that a line and its reverse cover the same middle pixels.
        int err = dx; // 2 * dx * fraction, offset by dx for rounding
        int y = a.y;
        for (int i = 0; i < steps; ++i) {
            out.push_back({ a.x + i * sx, y });
            err += 2 * dy;
            if (err > 2 * dx) {
                y += sy;
                err -= 2 * dx;
            }
        }
    } else {
        int err = dy;
        int x = a.x;
        for (int i = 0; i < steps; ++i) {
            out.push_back({ x, a.y + i * sy });
            err += 2 * dx;
            if (err > 2 * dy) {
                x += sx;
                err -= 2 * dy;
            }
        }
    }
    return out;
}

namespace {

void AddDisc(std::vector<pixman_box32_t>& boxes, win::POINT c, int width)
{
    const int lo = width / 2;
    const RowShape disc = EllipseShape({ c.x - lo, c.y - lo, c.x - lo + width, c.y - lo + width });
    ScanShape(disc, [&](int y, int x0, int x1) { boxes.push_back({ x0, y, x1, y + 1 }); });
}

} // namespace

Region WideStrokeRegion(const std::vector<win::POINT>& points, bool closed, int width, int penStyle)
{
    std::vector<pixman_box32_t> boxes;
    const int cap = penStyle & win::PS_ENDCAP_MASK;
    const size_t n = points.size();
    const size_t segments = closed ? n : (n ? n - 1 : 0);
    const double half = width / 2.0;
    for (size_t i = 0; i < segments; ++i) {
        const win::POINT a = points[i], b = points[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        if (len == 0)
            continue;
        const double nx = -dy / len * half, ny = dx / len * half;
        double ex = 0, ey = 0;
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
        ScanPolygons({ quad }, win::WINDING, [&](int y, int x0, int x1) { boxes.push_back({ x0, y, x1, y + 1 }); });
    }
    // Joins (always) and caps (round unless flat or square) are discs.
    for (size_t i = 0; i < n; ++i) {
        const bool end = !closed && (i == 0 || i + 1 == n);
        if (!end || cap == win::PS_ENDCAP_ROUND)
            AddDisc(boxes, points[i], width);
    }
    Region r;
    if (!boxes.empty()) {
        pixman_region32_t tmp;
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
        const Region r = WideStrokeRegion(points, closed, pen.Width(), pen.FullStyle());
        for (const win::RECT& rc : r.Rects())
            canvas.Rect(rc, ink);
        return;
    }
    const std::vector<int>& dashes = pen.Dashes();
    Ink gap;
    if (!dashes.empty() && dc.State().bkMode == win::OPAQUE)
        gap = SolidInk(dc, dc.State().bkColor, dc.State().rop2);
    size_t dash = 0;
    int left = dashes.empty() ? 0 : dashes[0];
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        for (const win::POINT p : LinePixels(points[i], points[(i + 1) % n])) {
            if (dashes.empty()) {
                canvas.Dot(p.x, p.y, ink);
                continue;
            }
            while (left == 0) {
                dash = (dash + 1) % dashes.size();
                left = dashes[dash];
            }
            canvas.Dot(p.x, p.y, dash % 2 == 0 ? ink : gap);
            --left;
        }
    }
}

} // namespace gdi
