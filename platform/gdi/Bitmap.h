#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

namespace gdi {

// A bitmap: 32-bit pixels, or a monochrome bitmap whose pixels are only black or white (the
// 1-bpp layout exists only at its edges: CreateBitmap, GetDIBits, GetObject, BMP files).
class Bitmap : public GdiObject {
public:
    enum class Kind { Device, DibSection, Monochrome };

    Bitmap(int width, int height, Kind kind, Surface::Order order = Surface::Order::TopDown);

    win::DWORD Type() const override { return win::OBJ_BITMAP; }
    int Describe(int size, void* buffer) const override;

    Surface& Pixels() { return *surface_; }
    const Surface& Pixels() const { return *surface_; }
    const SurfacePtr& SharedPixels() const { return surface_; }
    Kind BitmapKind() const { return kind_; }
    bool Monochrome() const { return kind_ == Kind::Monochrome; }
    int BitsPerPixel() const { return Monochrome() ? 1 : 32; }

    // The DC this bitmap is selected into (a bitmap is selected into one DC at a time).
    win::HDC SelectedInto() const { return selectedInto_; }
    void SetSelectedInto(win::HDC dc) { selectedInto_ = dc; }

private:
    SurfacePtr surface_;
    Kind kind_;
    win::HDC selectedInto_;
};

constexpr Pixel kMonoBlack = 0x00000000;
constexpr Pixel kMonoWhite = 0x00FFFFFF;
// How a colour lands on a monochrome surface when drawn with a pen or brush.
Pixel MonoFromColor(Pixel p);

} // namespace gdi

namespace win {

// bits: rows of the given depth, each padded to 16 bits (1 bpp) or to whole pixels (32 bpp).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 32-bit BI_RGB (or BI_BITFIELDS with the standard masks) only; *bits receives the pixels,
// bottom-up for a positive height.
HBITMAP CreateDIBSection(
    HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size);

} // namespace win
