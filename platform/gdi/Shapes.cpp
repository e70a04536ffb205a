/*
 * Implements the line and shape drawing calls on a device context. Each call looks up the DC
 * first. While a path is recording, the call adds its geometry to the path, converted to device
 * points, and draws nothing. Otherwise it maps logical coordinates to surface coordinates and
 * paints through a Canvas. Fills use scanned spans or single dots, limited to the clip's rows, and
 * pen lines go through StrokePolyline. MoveToEx, LineTo and PolylineTo share the DC's current
 * position, stored in logical coordinates.
 */
#include "platform/gdi/Draw.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DcLookup.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Path.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Scan.h"
#include "platform/gdi/Stroke.h"
#include "platform/base/Kernel.h"

#include <cmath>
#include <numbers>
#include <tuple>

namespace win {

namespace {

gdi::Path* Recording(gdi::DeviceContext& d)
{
    // Returns a path only while it is recording, so a path that is no longer recording lets the
    // call draw normally.
    gdi::Path* p = d.CurrentPath();
    return p && p->Recording() ? p : nullptr;
}

std::vector<POINT> ToSurface(gdi::DeviceContext& d, const POINT* points, size_t count)
{
    std::vector<POINT> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = d.LogicalToSurface(points[i]);
    return out;
}

std::vector<POINT> PointsToDevice(gdi::DeviceContext& d, const std::vector<POINT>& logical)
{
    std::vector<POINT> out;
    out.reserve(logical.size());
    for (const POINT& p : logical)
        out.push_back(d.LogicalToDevice(p));
    return out;
}

// A polygon tracing a row shape's pixels exactly (as a staircase).
std::vector<POINT> OutlineOf(const gdi::RowShape& s)
{
    // The points run down the left ends of the rows and then back up the right ends. Each row adds
    // a vertical segment at its top and bottom y, and the joins between rows form the horizontal
    // steps. Example: a single row [2,5) at top 0 gives (2,0), (2,1), (5,1), (5,0).
    std::vector<POINT> pts;
    const int n = static_cast<int>(s.rows.size());
    for (int i = 0; i < n; ++i) {
        pts.push_back({ s.rows[static_cast<size_t>(i)].first, s.top + i });
        pts.push_back({ s.rows[static_cast<size_t>(i)].first, s.top + i + 1 });
    }
    for (int i = n - 1; i >= 0; --i) {
        pts.push_back({ s.rows[static_cast<size_t>(i)].second, s.top + i + 1 });
        pts.push_back({ s.rows[static_cast<size_t>(i)].second, s.top + i });
    }
    return pts;
}

// Draws a closed shape given by a function that makes its row shape for a box (surface
// coordinates): the pen's outline and the brush inside it.
template<class MakeShape> void DrawBoxShape(gdi::DeviceContext& d, RECT box, MakeShape&& make)
{
    box = gdi::NormalizedRect(box);
    const gdi::Pen& pen = d.CurrentPen();
    gdi::Canvas canvas(d);
    // The shapes are built only for the rows the clip can show.
    const gdi::RowRange rows = gdi::RowsOf(canvas.Clip());
    const gdi::Ink brush = gdi::BrushInk(d, d.CurrentBrush());
    // With no pen, the brush fills the shape of a box shrunk by one pixel on the right and bottom.
    if (pen.IsNull()) {
        // Without a pen the interior is one pixel smaller at the right and bottom.
        const gdi::RowShape s = make(RECT { box.left, box.top, box.right - 1, box.bottom - 1 }, rows);
        gdi::ScanShape(s, [&](int y, int x0, int x1) { canvas.Span(y, x0, x1, brush); });
        return;
    }
    const gdi::Ink ink = gdi::PenInk(d, pen);
    // Pen widths below 1 are drawn as 1.
    const int w = std::max(1, pen.Width());
    // A one-pixel pen uses a single shape: the brush fills its interior and the pen draws its
    // outline, and the two never overlap.
    if (w == 1) {
        const gdi::RowShape s = make(box, rows);
        gdi::ScanInterior(s, [&](int y, int x0, int x1) { canvas.Span(y, x0, x1, brush); });
        gdi::ScanOutline(s, [&](int y, int x0, int x1) { canvas.Span(y, x0, x1, ink); });
        return;
    }
    // A wide pen straddles the outline; an inside-frame pen stays within the box.
    RECT outer = box;
    if (pen.Style() != PS_INSIDEFRAME) {
        // Example: w = 5 grows each side by 2. With w = 4 the left and top grow by 2 and the right
        // and bottom by (4 - 1) / 2 = 1, so the band is w pixels across in both cases.
        const int grow = w / 2;
        outer = { box.left - grow, box.top - grow, box.right + (w - 1) / 2, box.bottom + (w - 1) / 2 };
    }
    const gdi::RowShape o = make(outer, rows);
    // The inner shape lies w pixels inside the outer one, so the pen's ring is w pixels thick.
    const gdi::RowShape in
        = make(RECT { outer.left + w, outer.top + w, outer.right - w, outer.bottom - w }, rows);
    gdi::ScanShape(in, [&](int y, int x0, int x1) { canvas.Span(y, x0, x1, brush); });
    gdi::ScanShape(o, [&](int y, int x0, int x1) {
        const int i = y - in.top;
        int a = x1, z = x1;
        // An outer row with no matching inner row keeps a = z = x1, so the whole row is drawn with
        // the pen.
        if (i >= 0 && i < static_cast<int>(in.rows.size()))
            std::tie(a, z) = in.rows[static_cast<size_t>(i)];
        if (a >= z) {
            canvas.Span(y, x0, x1, ink);
            return;
        }
        // The pen draws the parts of the outer row left of the inner span and right of it; the
        // brush has already filled the inner span.
        canvas.Span(y, x0, std::min(a, x1), ink);
        canvas.Span(y, std::max(z, x0), x1, ink);
    });
}

struct ArcGeometry {
    // Example: box 0..10 gives cx = 5 and a = 4.5, the distance to the centres of pixels 0 and 9.
    double cx, cy; // centre (continuous coordinates)
    double a, b; // radii to the outermost pixel centres
    double start, sweep; // radians, counter-clockwise on screen
};

ArcGeometry ArcOf(const RECT& box, POINT s, POINT e, int direction)
{
    ArcGeometry g;
    g.cx = (box.left + box.right) / 2.0;
    g.cy = (box.top + box.bottom) / 2.0;
    g.a = (box.right - box.left - 1) / 2.0;
    g.b = (box.bottom - box.top - 1) / 2.0;
    // y is negated because screen y grows downward, which makes the angles counter-clockwise as
    // seen.
    const double as = std::atan2(-(s.y - g.cy), s.x - g.cx);
    const double ae = std::atan2(-(e.y - g.cy), e.x - g.cx);
    const double two = 2 * std::numbers::pi;
    if (direction == AD_COUNTERCLOCKWISE) {
        g.start = as;
        // Adding 4π keeps the fmod argument positive. Example: as = π/2 and ae = 0 sweep 3π/2
        // counter-clockwise. Clockwise starts at ae and sweeps π/2 back to as.
        g.sweep = std::fmod(ae - as + 2 * two, two);
    } else {
        g.start = ae;
        g.sweep = std::fmod(as - ae + 2 * two, two);
    }
    // When the start and end rays coincide, the sweep is the whole ellipse.
    if (g.sweep <= 1e-12)
        g.sweep = two;
    return g;
}

bool InSweep(const ArcGeometry& g, int x, int y)
{
    // The test uses the pixel centre, with a small tolerance at the end of the sweep.
    const double t = std::atan2(-(y + 0.5 - g.cy), x + 0.5 - g.cx);
    const double two = 2 * std::numbers::pi;
    return std::fmod(t - g.start + 2 * two, two) <= g.sweep + 1e-9;
}

// Where the radial towards p meets the ellipse, as a pixel.
POINT RadialEnd(const ArcGeometry& g, POINT p)
{
    const double dx = p.x - g.cx, dy = p.y - g.cy;
    // A point at the centre, or a flat ellipse, gives the centre's pixel.
    if ((dx == 0 && dy == 0) || g.a <= 0 || g.b <= 0)
        return { static_cast<LONG>(std::floor(g.cx)), static_cast<LONG>(std::floor(g.cy)) };
    // t scales (dx, dy) so that (dx·t/a)² + (dy·t/b)² = 1. Subtracting 0.5 turns the continuous
    // point into the index of the pixel containing it.
    const double t = 1.0 / std::sqrt((dx / g.a) * (dx / g.a) + (dy / g.b) * (dy / g.b));
    return { static_cast<LONG>(std::lround(g.cx - 0.5 + dx * t)),
        static_cast<LONG>(std::lround(g.cy - 0.5 + dy * t)) };
}

enum class ArcKind { Arc, Pie, Chord };

BOOL DrawArc(HDC dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    const RECT box = gdi::NormalizedRect(d->LogicalToSurface(RECT { l, t, r, b }));
    const POINT s = d->LogicalToSurface(POINT { xs, ys });
    const POINT e = d->LogicalToSurface(POINT { xe, ye });
    const ArcGeometry g = ArcOf(box, s, e, d->State().arcDirection);
    const gdi::Pen& pen = d->CurrentPen();
    gdi::Canvas canvas(*d);
    // The ellipse is built only for the clip's rows.
    const gdi::RowShape shape = gdi::EllipseShape(box, gdi::RowsOf(canvas.Clip()));
    // Pixels are tested one by one below: only those the clip can show.
    const int xMin = canvas.Clip().Bounds().left, xMax = canvas.Clip().Bounds().right;
    // This works out to floor(cx) and floor(cy), the pixel containing the centre.
    const POINT c { static_cast<LONG>(std::floor(g.cx - 0.5 + 0.5)),
        static_cast<LONG>(std::floor(g.cy - 0.5 + 0.5)) };
    const POINT ps = RadialEnd(g, s), pe = RadialEnd(g, e);
    // Pie and Chord fill only interior pixels; the outline pass below draws the border pixels.
    if (kind != ArcKind::Arc) {
        const gdi::Ink brush = gdi::BrushInk(*d, d->CurrentBrush());
        if (kind == ArcKind::Pie) {
            gdi::ScanInterior(shape, [&](int y, int x0, int x1) {
                for (int x = std::max(x0, xMin); x < std::min(x1, xMax); ++x)
                    if (InSweep(g, x, y))
                        canvas.Dot(x, y, brush);
            });
        } else {
            // The chord's side: the part of the ellipse on the sweep side of the chord line.
            const double ux = pe.x - ps.x, uy = pe.y - ps.y;
            gdi::ScanInterior(shape, [&](int y, int x0, int x1) {
                for (int x = std::max(x0, xMin); x < std::min(x1, xMax); ++x) {
                    // The sign of the cross product tells which side of the line from ps to pe a
                    // pixel is on; pixels with cross <= 0, including those on the line, are
                    // filled.
                    const double cross = ux * (y - ps.y) - uy * (x - ps.x);
                    if (InSweep(g, x, y) && cross <= 0)
                        canvas.Dot(x, y, brush);
                }
            });
        }
    }
    // With a null pen the fill is all that is drawn.
    if (pen.IsNull())
        return TRUE;
    const gdi::Ink ink = gdi::PenInk(*d, pen);
    gdi::ScanOutline(shape, [&](int y, int x0, int x1) {
        for (int x = std::max(x0, xMin); x < std::min(x1, xMax); ++x)
            if (InSweep(g, x, y))
                canvas.Dot(x, y, ink);
    });
    if (kind == ArcKind::Pie) {
        // A Pie draws two radii through the centre pixel, and a Chord draws one straight line;
        // both are open polylines joined to the arc's end pixels.
        gdi::StrokePolyline(*d, pen, { pe, c, ps }, false);
    } else if (kind == ArcKind::Chord) {
        gdi::StrokePolyline(*d, pen, { pe, ps }, false);
    }
    return TRUE;
}

} // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    // The old position is reported in logical coordinates, as it is stored.
    if (previous)
        *previous = d->State().currentPos;
    d->State().currentPos = { x, y };
    if (gdi::Path* p = Recording(*d))
        p->MoveTo(d->LogicalToDevice(POINT { x, y }));
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    const POINT from = d->State().currentPos;
    // The new position is stored before recording or drawing, so both branches leave the pen at
    // (x, y).
    d->State().currentPos = { x, y };
    if (gdi::Path* p = Recording(*d)) {
        p->LineTo(d->LogicalToDevice(POINT { x, y }));
        return TRUE;
    }
    gdi::StrokePolyline(
        *d, d->CurrentPen(), { d->LogicalToSurface(from), d->LogicalToSurface(POINT { x, y }) }, false);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    // Polyline needs at least two points and does not read or move the current position.
    if (!d || !points || count < 2)
        return FALSE;
    if (gdi::Path* p = Recording(*d)) {
        p->MoveTo(d->LogicalToDevice(points[0]));
        for (int i = 1; i < count; ++i)
            p->LineTo(d->LogicalToDevice(points[i]));
        return TRUE;
    }
    gdi::StrokePolyline(*d, d->CurrentPen(), ToSurface(*d, points, static_cast<size_t>(count)), false);
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    // At most 2^24 points are accepted.
    if (!d || !points || count == 0 || count > 1u << 24)
        return FALSE;
    // The stroke starts at the current position. The path gets only LineTo calls, because a
    // recording path continues from its own last point.
    std::vector<POINT> all { d->State().currentPos };
    all.insert(all.end(), points, points + count);
    d->State().currentPos = points[count - 1];
    if (gdi::Path* p = Recording(*d)) {
        for (DWORD i = 0; i < count; ++i)
            p->LineTo(d->LogicalToDevice(points[i]));
        return TRUE;
    }
    gdi::StrokePolyline(*d, d->CurrentPen(), ToSurface(*d, all.data(), all.size()), false);
    return TRUE;
}

// Each polyline goes through Polyline in turn. The first bad count or failure stops the loop, and
// the polylines before it stay drawn. With zero polylines the call returns TRUE without looking at
// the DC.
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    if (!points || !counts)
        return FALSE;
    const POINT* p = points;
    for (DWORD i = 0; i < polylines; ++i) {
        if (counts[i] < 2 || counts[i] > 1u << 24)
            return FALSE;
        if (!Polyline(dc, p, static_cast<int>(counts[i])))
            return FALSE;
        p += counts[i];
    }
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    if (gdi::Path* p = Recording(*d)) {
        const RECT r = gdi::NormalizedRect({ left, top, right, bottom });
        // The path gets the normalized logical corners as one closed polygon.
        p->AddPolygon(PointsToDevice(
            *d, { { r.left, r.top }, { r.right, r.top }, { r.right, r.bottom }, { r.left, r.bottom } }));
        return TRUE;
    }
    const gdi::Pen& pen = d->CurrentPen();
    const RECT box = gdi::NormalizedRect(d->LogicalToSurface(RECT { left, top, right, bottom }));
    // Null, thin and inside-frame pens without dashes draw through DrawBoxShape, using a rounded
    // rectangle with no corners. Wide straddling pens and dashed pens go on to the stroked path
    // below.
    if (pen.IsNull() || pen.Width() <= 1 || pen.Style() == PS_INSIDEFRAME) {
        // Square corners: the box shape does it all, including styled outlines below.
        const bool styled = !pen.IsNull() && !pen.Dashes().empty();
        if (!styled) {
            DrawBoxShape(*d, box,
                [](const RECT& r, gdi::RowRange rows) { return gdi::RoundRectShape(r, 0, 0, rows); });
            return TRUE;
        }
    }
    // Styled or wide outlines follow the pen along the edges.
    gdi::Canvas canvas(*d);
    const gdi::Ink brush = gdi::BrushInk(*d, d->CurrentBrush());
    // Example: w = 5 insets the brush by 3 and w = 4 by 2; a width of 1 or less insets it by 1.
    const int inset = std::max(1, pen.Width() - pen.Width() / 2);
    canvas.Rect({ box.left + inset, box.top + inset, box.right - inset, box.bottom - inset }, brush);
    // The closed outline runs through the last column and row (right - 1, bottom - 1), because the
    // box's right and bottom are exclusive.
    if (box.right - box.left >= 1 && box.bottom - box.top >= 1)
        gdi::StrokePolyline(*d, pen,
            { { box.left, box.top }, { box.right - 1, box.top }, { box.right - 1, box.bottom - 1 },
                { box.left, box.bottom - 1 } },
            true);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    if (gdi::Path* p = Recording(*d)) {
        // The shape is built from the logical box, and its staircase outline is converted to
        // device points for the path.
        const gdi::RowShape s
            = gdi::RoundRectShape({ left, top, right, bottom }, ellipseWidth, ellipseHeight);
        p->AddPolygon(PointsToDevice(*d, OutlineOf(s)));
        return TRUE;
    }
    DrawBoxShape(
        *d, d->LogicalToSurface(RECT { left, top, right, bottom }), [=](const RECT& r, gdi::RowRange rows) {
            return gdi::RoundRectShape(r, ellipseWidth, ellipseHeight, rows);
        });
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    if (gdi::Path* p = Recording(*d)) {
        // As with RoundRect, the path gets the ellipse's pixel staircase, not a curve.
        p->AddPolygon(PointsToDevice(*d, OutlineOf(gdi::EllipseShape({ left, top, right, bottom }))));
        return TRUE;
    }
    DrawBoxShape(*d, d->LogicalToSurface(RECT { left, top, right, bottom }),
        [](const RECT& r, gdi::RowRange rows) { return gdi::EllipseShape(r, rows); });
    return TRUE;
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return DrawArc(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return DrawArc(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return DrawArc(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !points || !counts || polygons <= 0)
        return FALSE;
    std::vector<std::vector<POINT>> surface;
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        // Each polygon needs 2 to 2^24 points; a bad count fails the call before anything is drawn
        // or recorded.
        if (counts[i] < 2 || counts[i] > 1 << 24)
            return FALSE;
        surface.push_back(ToSurface(*d, p, static_cast<size_t>(counts[i])));
        p += counts[i];
    }
    if (gdi::Path* path = Recording(*d)) {
        for (auto& poly : surface) {
            for (POINT& q : poly)
                q = { q.x - d->Origin().x, q.y - d->Origin().y };
            path->AddPolygon(poly);
        }
        return TRUE;
    }
    gdi::Canvas canvas(*d);
    const gdi::Ink brush = gdi::BrushInk(*d, d->CurrentBrush());
    // The fill uses the DC's polygon fill mode and only the clip's rows; then each outline is
    // stroked closed with the current pen.
    gdi::ScanPolygons(
        surface, d->State().polyFillMode, [&](int y, int x0, int x1) { canvas.Span(y, x0, x1, brush); },
        gdi::RowsOf(canvas.Clip()));
    for (const auto& poly : surface)
        gdi::StrokePolyline(*d, d->CurrentPen(), poly, true);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    // The single count is passed by address, as a one-element array of counts.
    return PolyPolygon(dc, points, &count, 1);
}

} // namespace win
