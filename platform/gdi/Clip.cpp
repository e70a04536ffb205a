/*
 * Implements the clip region calls on a DeviceContext. Each DC state holds an optional clip region
 * in device units. Every change starts from the current clip, or from the DC's whole extent when
 * there is none, combines the new part into it, stores the result and calls ClipChanged. The
 * return value is the kind of the DC's effective clip. The queries GetClipBox, RectVisible and
 * PtVisible test that effective clip in surface coordinates.
 */
#include "platform/gdi/Clip.h"

#include "platform/gdi/DcLookup.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Regions.h"
#include "platform/base/Kernel.h"

namespace win {

namespace {

// The clip's kind as the DC sees it: its clip together with the visible region.
int ClipKind(gdi::DeviceContext& d)
{
    // The kind comes from the clip combined with the visible region, not from the stored clip
    // alone.
    return d.EffectiveClip().Kind();
}

// Logical rectangle -> device units (clip regions live in device units).
RECT RectToDevice(gdi::DeviceContext& d, int left, int top, int right, int bottom)
{
    // Both corners are mapped separately and then normalised, so a rectangle given as left 10,
    // right 2 becomes 2 to 10.
    const POINT a = d.LogicalToDevice(POINT { left, top });
    const POINT b = d.LogicalToDevice(POINT { right, bottom });
    return gdi::NormalizedRect(RECT { a.x, a.y, b.x, b.y });
}

// Without a clip region the DC may draw anywhere on its device: the visible region, expressed
// in device units.
gdi::Region DeviceExtent(gdi::DeviceContext& d)
{
    // Surface DCs start from their visible region and other DCs from their target's bounds.
    // Shifting by the DC's origin moves this into device units: with origin (100, 50), a visible
    // span of x 100..300 becomes 0..200.
    gdi::Region r
        = d.DcKind() == gdi::DeviceContext::Kind::Surface ? d.Visible() : gdi::Region(d.Target().Bounds());
    r.Offset(-d.Origin().x, -d.Origin().y);
    return r;
}

} // namespace

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return ERROR;
    gdi::DcState& s = d->State();
    // A null region can only remove the clip, and only in copy mode.
    if (!region) {
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        s.clip.reset();
        d->ClipChanged();
        return ClipKind(*d);
    }
    gdi::Region* r = gdi::FindRegion(region);
    if (!r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    // Starting from the full extent when there is no clip means RGN_AND gives the region limited
    // to the extent, and RGN_DIFF cuts the region out of the whole drawable area.
    gdi::Region current = s.clip ? *s.clip : DeviceExtent(*d);
    switch (mode) {
    case RGN_COPY:
        current = *r;
        break;
    case RGN_AND:
        current.Intersect(*r);
        break;
    case RGN_OR:
        current.Unite(*r);
        break;
    case RGN_XOR:
        current.Xor(*r);
        break;
    case RGN_DIFF:
        current.Subtract(*r);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // The stored clip must be updated before ClipChanged so that the DC picks up the new region.
    s.clip = std::move(current);
    d->ClipChanged();
    return ClipKind(*d);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int GetClipRgn(HDC dc, HRGN region)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    gdi::Region* r = gdi::FindRegion(region);
    if (!d || !r)
        return -1;
    // A DC with no clip region returns 0 and leaves the caller's region unchanged.
    if (!d->State().clip)
        return 0;
    *r = *d->State().clip;
    return 1;
}

int GetClipBox(HDC dc, RECT* box)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !box)
        return ERROR;
    const gdi::Region& clip = d->EffectiveClip();
    const RECT b = clip.Bounds();
    const int dx = d->SurfaceDx(), dy = d->SurfaceDy();
    *box = clip.Empty() ? RECT {} : RECT { b.left - dx, b.top - dy, b.right - dx, b.bottom - dy };
    return clip.Kind();
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return ERROR;
    gdi::DcState& s = d->State();
    gdi::Region current = s.clip ? *s.clip : DeviceExtent(*d);
    // The rectangle is given in logical units and is converted to device units before it is
    // intersected.
    current.Intersect(RectToDevice(*d, left, top, right, bottom));
    s.clip = std::move(current);
    d->ClipChanged();
    return ClipKind(*d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return ERROR;
    gdi::DcState& s = d->State();
    gdi::Region current = s.clip ? *s.clip : DeviceExtent(*d);
    // Subtracting from the full extent when there is no clip leaves everything except the
    // rectangle.
    current.Subtract(RectToDevice(*d, left, top, right, bottom));
    s.clip = std::move(current);
    d->ClipChanged();
    return ClipKind(*d);
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return ERROR;
    // Without a clip region there is nothing to offset, and the kind is returned unchanged; dx and
    // dy are in device units.
    if (d->State().clip) {
        d->State().clip->Offset(dx, dy);
        d->ClipChanged();
    }
    return ClipKind(*d);
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !rect)
        return FALSE;
    // The rectangle is normalised and then mapped into surface coordinates, the same space that
    // the effective clip uses.
    const RECT n = gdi::NormalizedRect(*rect);
    return d->EffectiveClip().Intersects(d->LogicalToSurface(n)) ? TRUE : FALSE;
}

BOOL PtVisible(HDC dc, int x, int y)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    const POINT p = d->LogicalToSurface(POINT { x, y });
    return d->EffectiveClip().Contains(p.x, p.y) ? TRUE : FALSE;
}

} // namespace win
