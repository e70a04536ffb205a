#pragma once

// A region handle with an owner: the library's controls and painters build clip and window
// regions with it. User-interface thread only.

#include "lookandfeel/cxGeometry.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/Object.h"

#include <memory>

namespace lookandfeel {

enum TcxRegionOperation { roSet, roAdd, roSubtract, roIntersect };

class TcxRegion : public rtl::TObject {
public:
    // The empty rectangle region.
    TcxRegion();
    // Takes over the handle (a null handle makes an empty region).
    explicit TcxRegion(win::HRGN handle);
    explicit TcxRegion(const TRect& r);
    TcxRegion(int left, int top, int right, int bottom);
    // A rounded rectangle from (left + 1, top + 1) to (right, bottom).
    TcxRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    TcxRegion(const TRect& r, int ellipseWidth, int ellipseHeight);
    ~TcxRegion() override;

    win::HRGN Handle() const noexcept { return handle_; }
    // Deletes the handle; the region is then null until a new one is set.
    void DestroyHandle();
    // Gives up the handle to the caller.
    win::HRGN ReleaseHandle();

    // roSet copies the other region; the others combine it into this one. A region combined with
    // itself is never freed by the combination.
    void Combine(TcxRegion* region, TcxRegionOperation operation, bool destroyRegion = true);
    void Combine(std::unique_ptr<TcxRegion> region, TcxRegionOperation operation);
    bool IsEqual(const TcxRegion* region) const;
    bool IsEqual(win::HRGN region) const;
    void Offset(int dx, int dy);
    bool PtInRegion(const TPoint& p) const;
    bool PtInRegion(int x, int y) const;
    bool RectInRegion(const TRect& r) const;
    bool RectInRegion(int left, int top, int right, int bottom) const;
    // cxNullRect for an empty region.
    TRect GetBoundsRect() const;
    bool GetIsEmpty() const;

private:
    win::HRGN handle_;
};

} // namespace lookandfeel
