/*
 * Rectangle and pixel primitives for a device context. Each call looks up the DC and fails on an
 * unknown DC or a null rectangle. It converts logical coordinates to surface ones and paints
 * through a Canvas, using an ink that carries both the colour source and the raster operation.
 * Fills copy the brush, inversion uses R2_NOT, and the focus frame XORs white onto alternate
 * pixels. The pixel calls write or read the target directly.
 */
#include "platform/gdi/Draw.h"

#include "platform/gdi/DcLookup.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/base/Kernel.h"

namespace win {

namespace {

// Brush ink with its raster operation forced to plain copy, whatever BrushInk set, so fills and
// frames overwrite the destination.
gdi::Ink PatCopy(gdi::DeviceContext& d, HBRUSH brush)
{
    gdi::Ink ink = gdi::BrushInk(d, brush);
    ink.rop2 = R2_COPYPEN;
    return ink;
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !rect)
        return FALSE;
    gdi::Canvas canvas(*d);
    canvas.Rect(d->LogicalToSurface(*rect), PatCopy(*d, brush));
    return TRUE;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !rect)
        return FALSE;
    const RECT r = d->LogicalToSurface(*rect);
    // An empty or inverted rectangle is a success that draws nothing.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    const gdi::Ink ink = PatCopy(*d, brush);
    gdi::Canvas canvas(*d);
    // The top and bottom rows span the full width, and the sides cover only the rows between them,
    // so no pixel is painted twice. A 1×1 rectangle paints only the top row; with a height of 2
    // the side rectangles come out empty.
    canvas.Rect({ r.left, r.top, r.right, r.top + 1 }, ink);
    if (r.bottom - r.top > 1)
        canvas.Rect({ r.left, r.bottom - 1, r.right, r.bottom }, ink);
    canvas.Rect({ r.left, r.top + 1, r.left + 1, r.bottom - 1 }, ink);
    if (r.right - r.left > 1)
        canvas.Rect({ r.right - 1, r.top + 1, r.right, r.bottom - 1 }, ink);
    return TRUE;
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !rect)
        return FALSE;
    gdi::Canvas canvas(*d);
    // R2_NOT inverts each destination pixel whatever the ink colour, so inverting the same
    // rectangle twice restores it.
    canvas.Rect(d->LogicalToSurface(*rect), gdi::SolidInk(*d, 0, R2_NOT));
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d || !rect)
        return FALSE;
    const RECT r = d->LogicalToSurface(*rect);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Every other pixel of the one-pixel frame, in a checkerboard anchored at the device origin,
    // inverted in colour (XOR white).
    gdi::Canvas canvas(*d);
    // Because the ink XORs, a second call with the same rectangle removes the frame.
    gdi::Ink ink = gdi::SolidInk(*d, RGB(255, 255, 255), R2_XORPEN);
    const POINT o = d->Origin();
    auto dot = [&](int x, int y) {
        // Parity is measured from the origin, so the dots keep their places relative to it. With
        // the origin at (0,0), (0,0) and (1,1) are drawn and (1,0) is not. A negative odd sum
        // gives -1, which is also skipped.
        if (((x - o.x) + (y - o.y)) % 2 == 0)
            canvas.Dot(x, y, ink);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // A one-row or one-column frame would otherwise visit the same pixel twice, and under XOR
        // the second visit would erase the first.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return CLR_INVALID;
    const POINT p = d->LogicalToSurface(POINT { x, y });
    gdi::Canvas canvas(*d);
    if (!canvas.Visible(p.x, p.y))
        return CLR_INVALID;
    // The returned colour is the stored device pixel converted back, which can differ from the
    // colour that was asked for.
    const gdi::Pixel px = gdi::DevicePixel(*d, color);
    canvas.Target().At(p.x, p.y) = px;
    return gdi::ColorFromPixel(px);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color)
{
    return SetPixel(dc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return CLR_INVALID;
    const POINT p = d->LogicalToSurface(POINT { x, y });
    // This read is tested against the effective clip, whereas SetPixel asks the canvas whether the
    // point is visible.
    if (!d->EffectiveClip().Contains(p.x, p.y))
        return CLR_INVALID;
    return gdi::ColorFromPixel(d->Target().At(p.x, p.y));
}

} // namespace win
