#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <optional>
#include <vector>

namespace gdi {

class Brush;
class Pen;
class Path;

// Everything SaveDC keeps.
struct DcState {
    win::HPEN pen;
    win::HBRUSH brush;
    win::HFONT font;
    win::HBITMAP bitmap;
    win::HPALETTE palette;
    win::COLORREF textColor = 0x000000;
    win::COLORREF bkColor = 0xFFFFFF;
    int bkMode = win::OPAQUE;
    int rop2 = win::R2_COPYPEN;
    int polyFillMode = win::ALTERNATE;
    int stretchMode = win::BLACKONWHITE;
    int arcDirection = win::AD_COUNTERCLOCKWISE;
    win::UINT textAlign = win::TA_LEFT | win::TA_TOP;
    int charExtra = 0;
    win::POINT windowOrg;
    win::POINT viewportOrg;
    win::POINT brushOrg; // device units
    win::POINT currentPos; // logical units
    win::COLORREF dcBrushColor = 0xFFFFFF;
    win::COLORREF dcPenColor = 0x000000;
    std::optional<Region> clip; // device units (relative to the DC's origin)
};

// A device context: drawing state over a target surface. Memory DCs draw on their selected
// bitmap; surface DCs (the window system's window and client DCs) draw on a shared surface at a
// device origin, inside a visible region.
class DeviceContext {
public:
    enum class Kind { Memory, Surface };

    ~DeviceContext();

    static win::HDC CreateMemory();
    // visible is in surface coordinates.
    static win::HDC CreateOnSurface(SurfacePtr surface, win::POINT origin, const Region& visible);
    static DeviceContext* Find(win::HDC dc);
    static bool Delete(win::HDC dc);

    Kind DcKind() const { return kind_; }
    win::HDC Handle() const { return handle_; }
    DcState& State() { return state_; }
    const DcState& State() const { return state_; }

    // The target: the selected bitmap's pixels or the shared surface.
    Surface& Target() { return *surface_; }
    const SurfacePtr& SharedTarget() const { return surface_; }
    bool Monochrome() const { return monochrome_; }

    // Device origin (where device (0,0) lies on the surface) and visible region (surface
    // coordinates) of a surface DC; the window system moves them as windows move.
    win::POINT Origin() const { return origin_; }
    const Region& Visible() const { return visible_; }
    void SetGeometry(win::POINT origin, const Region& visible);
    void SetSurface(SurfacePtr surface);

    // Logical -> device (relative to the origin) -> surface.
    win::POINT LogicalToDevice(win::POINT p) const
    {
        return { p.x - state_.windowOrg.x + state_.viewportOrg.x,
            p.y - state_.windowOrg.y + state_.viewportOrg.y };
    }
    win::POINT DeviceToLogical(win::POINT p) const
    {
        return { p.x + state_.windowOrg.x - state_.viewportOrg.x,
            p.y + state_.windowOrg.y - state_.viewportOrg.y };
    }
    win::POINT LogicalToSurface(win::POINT p) const
    {
        const win::POINT d = LogicalToDevice(p);
        return { d.x + origin_.x, d.y + origin_.y };
    }
    win::RECT LogicalToSurface(const win::RECT& r) const
    {
        const win::POINT a = LogicalToSurface(win::POINT { r.left, r.top });
        return { a.x, a.y, a.x + (r.right - r.left), a.y + (r.bottom - r.top) };
    }
    // Add to a logical x/y to reach surface coordinates.
    int SurfaceDx() const { return origin_.x - state_.windowOrg.x + state_.viewportOrg.x; }
    int SurfaceDy() const { return origin_.y - state_.windowOrg.y + state_.viewportOrg.y; }

    // Where drawing may land, in surface coordinates: the surface, the visible region and the
    // DC's clip region together.
    const Region& EffectiveClip();
    void ClipChanged() { clipValid_ = false; }

    int Save();
    bool Restore(int level);
    int SaveDepth() const { return static_cast<int>(saved_.size()); }

    // SelectObject for pens, brushes, fonts and bitmaps; returns the previous object.
    win::HGDIOBJ Select(win::HGDIOBJ object);

    // The current pen and brush, never null (a deleted object reads as the stock default).
    const Pen& CurrentPen();
    const Brush& CurrentBrush();

    // The path being recorded or last closed (nullptr when none).
    Path* CurrentPath() { return path_.get(); }
    Path& NewPath();
    void DiscardPath();

private:
    DeviceContext() = default;
    void HoldState(const DcState& s);
    void ReleaseState(const DcState& s);
    void AttachBitmap(win::HBITMAP bitmap);

    Kind kind_ = Kind::Memory;
    win::HDC handle_;
    SurfacePtr surface_;
    bool monochrome_ = false;
    win::POINT origin_;
    Region visible_;
    DcState state_;
    std::vector<DcState> saved_;
    Region clip_;
    bool clipValid_ = false;
    std::unique_ptr<Path> path_;
};

} // namespace gdi
