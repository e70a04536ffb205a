/*
 * Gives regions handles. FindRegion and AddRegion map between HRGN values and Region objects kept
 * in the object table, and the win functions create, combine, query and paint regions through
 * them. The shape constructors turn a RowShape or a polygon list into spans, which RegionFromSpans
 * gathers into a Region. The paint calls share PaintRegion, which looks up the DC and the region,
 * builds the ink, and fills each rectangle after moving it by the DC's surface offset.
 */
#include "platform/gdi/Regions.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Scan.h"
#include "platform/base/Kernel.h"

namespace gdi {

Region* FindRegion(win::HRGN region)
{
    auto* r = ObjectTable::FindAs<RegionObject>(region);
    // The returned pointer refers into the table's object, so it is valid only while that object
    // stays in the table.
    return r ? &r->Get() : nullptr;
}

win::HRGN AddRegion(Region region)
{
    return win::HRGN(ObjectTable::Add(std::make_unique<RegionObject>(std::move(region))));
}

} // namespace gdi

namespace win {

namespace {

gdi::Region* Rgn(HRGN region)
{
    gdi::Region* r = gdi::FindRegion(region);
    // Each failed lookup through Rgn sets ERROR_INVALID_HANDLE, so callers only return their
    // failure value.
    if (!r)
        SetLastError(ERROR_INVALID_HANDLE);
    return r;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return gdi::AddRegion(gdi::Region(RECT { left, top, right, bottom }));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    const gdi::RowShape shape
        = gdi::RoundRectShape({ left, top, right, bottom }, ellipseWidth, ellipseHeight);
    return gdi::AddRegion(
        gdi::RegionFromSpans([&](const gdi::SpanSink& sink) { gdi::ScanShape(shape, sink); }));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const gdi::RowShape shape = gdi::EllipseShape({ left, top, right, bottom });
    return gdi::AddRegion(
        gdi::RegionFromSpans([&](const gdi::SpanSink& sink) { gdi::ScanShape(shape, sink); }));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    std::vector<std::vector<POINT>> polys;
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return {};
        }
        // The flat point array is cut up in order by counts: counts {3, 4} give points 0 to 2 and
        // then 3 to 6.
        polys.emplace_back(p, p + counts[i]);
        p += counts[i];
    }
    return gdi::AddRegion(
        gdi::RegionFromSpans([&](const gdi::SpanSink& sink) { gdi::ScanPolygons(polys, fillMode, sink); }));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // The single count is passed as a counts array of one element.
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    gdi::Region* r = Rgn(region);
    if (!r)
        return FALSE;
    r->SetRect({ left, top, right, bottom });
    return TRUE;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    gdi::Region* d = Rgn(destination);
    gdi::Region* a = Rgn(source1);
    if (!d || !a)
        return ERROR;
    // RGN_COPY needs no second source, so source2 is looked up only for the other modes.
    if (mode == RGN_COPY) {
        *d = *a;
        return d->Kind();
    }
    gdi::Region* b = Rgn(source2);
    if (!b)
        return ERROR;
    // The operation works on a copy, so the destination may also be one of the sources. The
    // destination is replaced only after success, so an unknown mode leaves it unchanged.
    gdi::Region result = *a;
    switch (mode) {
    case RGN_AND:
        result.Intersect(*b);
        break;
    case RGN_OR:
        result.Unite(*b);
        break;
    case RGN_XOR:
        result.Xor(*b);
        break;
    case RGN_DIFF:
        result.Subtract(*b);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    *d = std::move(result);
    // The result is the new region's kind: NULLREGION, SIMPLEREGION or COMPLEXREGION.
    return d->Kind();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    gdi::Region* r = Rgn(region);
    if (!r)
        return ERROR;
    r->Offset(dx, dy);
    return r->Kind();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    gdi::Region* r = Rgn(region);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    gdi::Region* r = Rgn(region);
    return r && rect && r->Intersects(*rect) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* box)
{
    gdi::Region* r = Rgn(region);
    if (!r || !box)
        return ERROR;
    *box = r->Bounds();
    return r->Kind();
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    gdi::Region* ra = Rgn(a);
    gdi::Region* rb = Rgn(b);
    if (!ra || !rb)
        return ERROR;
    return *ra == *rb ? TRUE : FALSE;
}

namespace {

// Paints a region given in logical units.
BOOL PaintRegion(HDC dc, HRGN region, const std::function<gdi::Ink(gdi::DeviceContext&)>& inkOf)
{
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    gdi::Region* r = Rgn(region);
    if (!d || !r)
        return FALSE;
    // The ink is built from the DC's state as it stands now. The offsets move region coordinates
    // into surface coordinates without scaling them.
    const gdi::Ink ink = inkOf(*d);
    gdi::Canvas canvas(*d);
    const int dx = d->SurfaceDx(), dy = d->SurfaceDy();
    for (const RECT& rc : r->Rects())
        canvas.Rect({ rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy }, ink);
    return TRUE;
}

gdi::Ink CopyInk(gdi::Ink ink)
{
    ink.rop2 = R2_COPYPEN;
    return ink;
}

} // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    // FillRgn always copies the brush, whatever the DC's raster operation. PaintRgn uses the DC's
    // current brush with its raster operation.
    return PaintRegion(
        dc, region, [brush](gdi::DeviceContext& d) { return CopyInk(gdi::BrushInk(d, brush)); });
}

BOOL PaintRgn(HDC dc, HRGN region)
{
    return PaintRegion(dc, region, [](gdi::DeviceContext& d) { return gdi::BrushInk(d, d.CurrentBrush()); });
}

BOOL InvertRgn(HDC dc, HRGN region)
{
    return PaintRegion(dc, region, [](gdi::DeviceContext& d) {
        // R2_NOT ignores the ink colour and inverts each destination pixel.
        gdi::Ink ink = gdi::SolidInk(d, 0, R2_NOT);
        return ink;
    });
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height)
{
    gdi::Region* r = Rgn(region);
    if (!r || width <= 0 || height <= 0)
        return FALSE;
    // The frame is the region less the region shrunk by width x height: pixels within that
    // distance of the outside.
    gdi::Region inner = *r;
    // The loops visit nine offsets: each of -width, 0 and +width paired with each of -height, 0
    // and +height. A pixel stays in inner only if the region covers it at all nine. For a
    // rectangle from 0 to 10 with width 2, inner runs from 2 to 8, so the frame is columns 0 to 2
    // and 8 to 10.
    for (int dx = -width; dx <= width; dx += width) {
        for (int dy = -height; dy <= height; dy += height) {
            gdi::Region moved = *r;
            moved.Offset(dx, dy);
            inner.Intersect(moved);
        }
    }
    gdi::Region frame = *r;
    frame.Subtract(inner);
    // A temporary handle lets FillRgn do the painting, and it is deleted whether or not the fill
    // succeeds.
    HRGN tmp = gdi::AddRegion(std::move(frame));
    const BOOL ok = FillRgn(dc, tmp, brush);
    DeleteObject(tmp);
    return ok;
}

} // namespace win
