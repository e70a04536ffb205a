/*
 * Declares the handle layer for GDI regions. A region handle wraps a Region value in a GdiObject
 * that reports OBJ_REGION. FindRegion maps a handle back to that Region, and AddRegion turns a
 * Region into a new handle. The win functions declare the calls that create, combine, query and
 * paint regions through those handles.
 */
#pragma once

// Region objects (HRGN) and the region calls.

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"

namespace gdi {

class RegionObject : public GdiObject {
public:
    // Takes the Region by value and moves it in, so a caller passing a temporary gives up no copy;
    // with no argument the object holds a value-initialised Region.
    explicit RegionObject(Region region = {})
        : region_(std::move(region))
    {
    }
    win::DWORD Type() const override { return win::OBJ_REGION; }
    // Ignores both arguments and returns 0 for every call.
    int Describe(int, void*) const override { return 0; }

    // Hands out a reference to the held region, so edits through it change the region behind this
    // handle.
    Region& Get() { return region_; }

private:
    Region region_;
};

// The region behind a handle, or nullptr.
Region* FindRegion(win::HRGN region);
// Takes the Region by value; the returned handle is the one FindRegion later resolves back to it.
win::HRGN AddRegion(Region region);

} // namespace gdi

namespace win {

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, RECT* box);
BOOL EqualRgn(HRGN a, HRGN b);

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL PaintRgn(HDC dc, HRGN region);

} // namespace win
