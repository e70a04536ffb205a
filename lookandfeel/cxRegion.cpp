/*
 * Owns one GDI region handle and deletes it on destruction, unless ReleaseHandle hands it to the
 * caller first. The constructors build empty, rectangular or rounded regions. Combine merges
 * another region into this one with the CombineRgn mode that kCombineModes gives for the
 * operation, and the queries pass straight to GDI.
 */
#include "lookandfeel/cxRegion.h"

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/classes/Create.h"

namespace lookandfeel {

namespace {

// Indexed by TcxRegionOperation, so the order must follow the enum: roSet copies, roAdd unites,
// roSubtract takes the difference and roIntersect intersects.
constexpr int kCombineModes[] = { win::RGN_COPY, win::RGN_OR, win::RGN_DIFF, win::RGN_AND };

} // namespace

TcxRegion::TcxRegion()
    : TcxRegion(0, 0, 0, 0)
{
}

// A null handle is replaced by a new empty region, so a region built this way starts with a valid
// handle.
TcxRegion::TcxRegion(win::HRGN handle)
    : handle_(handle ? handle : win::CreateRectRgn(0, 0, 0, 0))
{
}

TcxRegion::TcxRegion(const TRect& r)
    : handle_(win::CreateRectRgnIndirect(&r))
{
}

TcxRegion::TcxRegion(int left, int top, int right, int bottom)
    : handle_(win::CreateRectRgn(left, top, right, bottom))
{
}

TcxRegion::TcxRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
    : handle_(win::CreateRoundRectRgn(left + 1, top + 1, right, bottom, ellipseWidth, ellipseHeight))
{
}

TcxRegion::TcxRegion(const TRect& r, int ellipseWidth, int ellipseHeight)
    : TcxRegion(r.left, r.top, r.right, r.bottom, ellipseWidth, ellipseHeight)
{
}

TcxRegion::~TcxRegion()
{
    DestroyHandle();
}

void TcxRegion::DestroyHandle()
{
    if (handle_)
        win::DeleteObject(handle_);
    // Clearing the field keeps a second DestroyHandle, or the destructor after it, from deleting
    // the same handle again.
    handle_ = win::HRGN();
}

win::HRGN TcxRegion::ReleaseHandle()
{
    const win::HRGN h = handle_;
    // Cleared so that the destructor leaves alone the handle the caller now owns.
    handle_ = win::HRGN();
    return h;
}

void TcxRegion::Combine(TcxRegion* region, TcxRegionOperation operation, bool destroyRegion)
{
    if (!region)
        return;
    // A region whose handle was destroyed or released gets a fresh empty one as the destination.
    if (!handle_)
        handle_ = win::CreateRectRgn(0, 0, 0, 0);
    // RGN_COPY reads only the first source, so the third operand is left null.
    if (operation == roSet)
        win::CombineRgn(handle_, region->handle_, win::HRGN(), win::RGN_COPY);
    else
        win::CombineRgn(handle_, handle_, region->handle_, kCombineModes[operation]);
    // Combining a region with itself must not free the region combined into.
    if (destroyRegion && region != this)
        vcl::Free(region);
}

void TcxRegion::Combine(std::unique_ptr<TcxRegion> region, TcxRegionOperation operation)
{
    // The unique_ptr frees the region when this call returns, so the inner Combine is told not to
    // free it as well.
    Combine(region.get(), operation, false);
}

bool TcxRegion::IsEqual(const TcxRegion* region) const
{
    return region && IsEqual(region->handle_);
}

bool TcxRegion::IsEqual(win::HRGN region) const
{
    if (!region)
        return false;
    win::RECT a, b;
    // Two regions whose boxes are both empty count as equal without asking EqualRgn.
    const bool emptyA = win::GetRgnBox(handle_, &a) == win::NULLREGION;
    const bool emptyB = win::GetRgnBox(region, &b) == win::NULLREGION;
    if (emptyA && emptyB)
        return true;
    return win::EqualRgn(handle_, region) != 0;
}

void TcxRegion::Offset(int dx, int dy)
{
    win::OffsetRgn(handle_, dx, dy);
}

bool TcxRegion::PtInRegion(const TPoint& p) const
{
    return PtInRegion(p.x, p.y);
}

bool TcxRegion::PtInRegion(int x, int y) const
{
    return win::PtInRegion(handle_, x, y) != 0;
}

bool TcxRegion::RectInRegion(const TRect& r) const
{
    return win::RectInRegion(handle_, &r) != 0;
}

bool TcxRegion::RectInRegion(int left, int top, int right, int bottom) const
{
    return RectInRegion(TRect { left, top, right, bottom });
}

TRect TcxRegion::GetBoundsRect() const
{
    TRect r;
    if (win::GetRgnBox(handle_, &r) == win::NULLREGION || win::GetRgnBox(handle_, &r) == win::ERROR)
        return cxNullRect;
    return r;
}

bool TcxRegion::GetIsEmpty() const
{
    TRect r;
    const int kind = win::GetRgnBox(handle_, &r);
    // A failed query counts as empty, the same as a region with no area.
    return kind == win::NULLREGION || kind == win::ERROR;
}

} // namespace lookandfeel
