/*
 * Records the figures of a path on a DC, then turns the finished path into drawing, a widened
 * outline or a region. BeginPath gives the DC a new Path, which starts out recording. MoveTo,
 * LineTo and AddPolygon add points and figures, CloseFigure marks the last figure closed, and
 * EndPath stops recording. The fill, stroke, widen and region calls all need an ended path,
 * fetched through Closed; all but WidenPath discard it afterwards. Filling and stroking shift the
 * points by the DC origin, but PathToRegion does not.
 */
#include "platform/gdi/Path.h"

#include "platform/gdi/Clip.h"
#include "platform/gdi/DcLookup.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Scan.h"
#include "platform/gdi/Stroke.h"
#include "platform/base/Kernel.h"

namespace gdi {

void Path::MoveTo(win::POINT p)
{
    // Each MoveTo starts a new open figure holding just that point, even when the previous figure
    // has no lines.
    figures_.push_back({ { p }, false });
}

void Path::LineTo(win::POINT p)
{
    // A LineTo with no open figure, either because there is none or because the last one is
    // closed, starts a figure with no separate start point.
    if (figures_.empty() || figures_.back().closed)
        figures_.push_back({ {}, false });
    figures_.back().points.push_back(p);
}

void Path::AddPolygon(const std::vector<win::POINT>& points)
{
    // An empty polygon adds no figure; a non-empty one is added already closed.
    if (points.empty())
        return;
    figures_.push_back({ points, true });
}

void Path::CloseFigure()
{
    if (!figures_.empty())
        figures_.back().closed = true;
}

} // namespace gdi

namespace win {

namespace {

// The closed path of a DC, or nullptr (a path must be ended before use).
gdi::Path* Closed(gdi::DeviceContext& d)
{
    gdi::Path* p = d.CurrentPath();
    // A path that is still recording, because EndPath was never called, is treated like no path at
    // all.
    if (!p || p->Recording()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return p;
}

// Open and closed figures alike become point lists, with the offset added to each point.
std::vector<std::vector<POINT>> Polygons(const gdi::Path& path, POINT offset)
{
    std::vector<std::vector<POINT>> out;
    for (const auto& f : path.Figures()) {
        std::vector<POINT> pts;
        for (const POINT& p : f.points)
            pts.push_back({ p.x + offset.x, p.y + offset.y });
        out.push_back(std::move(pts));
    }
    return out;
}

void Fill(gdi::DeviceContext& d, const gdi::Path& path)
{
    gdi::Canvas canvas(d);
    const gdi::Ink brush = gdi::BrushInk(d, d.CurrentBrush());
    // Spans come out in device pixels; each is painted with the current brush under the DC's fill
    // mode, and only the clip's rows are scanned.
    gdi::ScanPolygons(
        Polygons(path, d.Origin()), d.State().polyFillMode,
        [&](int y, int x0, int x1) { canvas.Span(y, x0, x1, brush); }, gdi::RowsOf(canvas.Clip()));
}

void Stroke(gdi::DeviceContext& d, const gdi::Path& path)
{
    for (const auto& f : path.Figures()) {
        std::vector<POINT> pts;
        for (const POINT& p : f.points)
            pts.push_back({ p.x + d.Origin().x, p.y + d.Origin().y });
        // A one-point figure is doubled into a zero-length segment, so the stroker still receives
        // a line.
        if (pts.size() == 1)
            pts.push_back(pts[0]);
        gdi::StrokePolyline(d, d.CurrentPen(), pts, f.closed);
    }
}

} // namespace

BOOL BeginPath(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    // NewPath gives the DC a fresh path, and a Path starts in the recording state.
    d->NewPath();
    return TRUE;
}

BOOL EndPath(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    // Ending needs a path that is still recording, so a second EndPath fails.
    if (!d || !d->CurrentPath() || !d->CurrentPath()->Recording())
        return FALSE;
    d->CurrentPath()->SetRecording(false);
    return TRUE;
}

BOOL AbortPath(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    d->DiscardPath();
    return TRUE;
}

BOOL CloseFigure(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !d->CurrentPath() || !d->CurrentPath()->Recording())
        return FALSE;
    d->CurrentPath()->CloseFigure();
    return TRUE;
}

BOOL FillPath(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    gdi::Path* p = d ? Closed(*d) : nullptr;
    if (!p)
        return FALSE;
    Fill(*d, *p);
    // The path is used up once it has been filled.
    d->DiscardPath();
    return TRUE;
}

BOOL StrokePath(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    gdi::Path* p = d ? Closed(*d) : nullptr;
    if (!p)
        return FALSE;
    Stroke(*d, *p);
    d->DiscardPath();
    return TRUE;
}

BOOL StrokeAndFillPath(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    gdi::Path* p = d ? Closed(*d) : nullptr;
    if (!p)
        return FALSE;
    // The fill is painted first, so the outline is drawn over the interior.
    Fill(*d, *p);
    Stroke(*d, *p);
    d->DiscardPath();
    return TRUE;
}

BOOL WidenPath(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    gdi::Path* p = d ? Closed(*d) : nullptr;
    if (!p)
        return FALSE;
    const gdi::Pen& pen = d->CurrentPen();
    // A pen width of 0 or less counts as 1 and goes down the pixel-by-pixel branch.
    const int width = std::max(1, pen.Width());
    gdi::Region area;
    std::vector<pixman_box32_t> dots;
    // Thin lines are traced only within 2^20 = 1048576 pixels of the origin on each axis.
    const RECT limit { -(1 << 20), -(1 << 20), 1 << 20, 1 << 20 };
    for (const auto& f : p->Figures()) {
        // A wide pen adds its stroke region for each figure; a thin pen collects each line pixel
        // as a 1 x 1 box.
        if (width > 1) {
            area.Unite(gdi::WideStrokeRegion(f.points, f.closed, width, pen.FullStyle()));
            continue;
        }
        const size_t n = f.points.size();
        // An open figure stops one segment short, so its last point is not joined to its first; a
        // closed figure adds that segment through % n, and n = 0 traces nothing.
        for (size_t i = 0; i + (f.closed ? 0 : 1) < n; ++i)
            gdi::LinePixels(f.points[i], f.points[(i + 1) % n], limit, [&](int64_t, int x, int y) {
                dots.push_back({ x, y, x + 1, y + 1 });
            });
    }
    // All the collected boxes are united with the area in a single pixman call.
    if (!dots.empty()) {
        pixman_region32_t tmp;
        pixman_region32_init_rects(&tmp, dots.data(), static_cast<int>(dots.size()));
        pixman_region32_union(area.Raw(), area.Raw(), &tmp);
        pixman_region32_fini(&tmp);
    }
    // The widened path: one closed figure per rectangle of the covered area.
    gdi::Path& widened = d->NewPath();
    // The new path is marked ended, so it can be filled, stroked or widened straight away.
    widened.SetRecording(false);
    for (const RECT& r : area.Rects())
        widened.AddPolygon(
            { { r.left, r.top }, { r.right, r.top }, { r.right, r.bottom }, { r.left, r.bottom } });
    return TRUE;
}

HRGN PathToRegion(HDC dc)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    gdi::Path* p = d ? Closed(*d) : nullptr;
    if (!p)
        return {};
    const auto polys = Polygons(*p, { 0, 0 });
    const int mode = d->State().polyFillMode;
    gdi::Region r
        = gdi::RegionFromSpans([&](const gdi::SpanSink& sink) { gdi::ScanPolygons(polys, mode, sink); });
    // The region is in device units; PathToRegion answers it as is.
    d->DiscardPath();
    return gdi::AddRegion(std::move(r));
}

BOOL SelectClipPath(HDC dc, int mode)
{
    HRGN r = PathToRegion(dc);
    if (!r)
        return FALSE;
    // The temporary region is deleted once ExtSelectClipRgn has used it; PathToRegion has already
    // discarded the path, so the path is gone even if the clip fails.
    const int kind = ExtSelectClipRgn(dc, r, mode);
    DeleteObject(r);
    return kind != ERROR;
}

} // namespace win
