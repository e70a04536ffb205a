#pragma once

// Pixel access and alpha blending of the look-and-feel library: the 32-bit pixels of a bitmap as
// an array, one-pixel blending of premultiplied pixels, the general blend between two DCs or
// bitmaps (through the operating system's AlphaBlend when it is bound, else by ourselves), tinting
// a rectangle of a bitmap, blending a bitmap over a background, and smooth resizing. Callers: the
// canvas, the bitmaps and image lists, the image draw routine and the painters, on the
// user-interface thread. Failures show only in Boolean results; nothing raises.

#include "lookandfeel/cxColors.h"
#include "platform/vcl/Bitmap.h"

#include <vector>

namespace lookandfeel {

using TRGBColors = std::vector<TRGBQuad>;

// Rows bottom-up unless topDown.
TRGBColors GetBitmapBits(vcl::TBitmap* bitmap, bool topDown);
// Writes the array (width x height pixels) into the bitmap, then empties it.
void SetBitmapBits(vcl::TBitmap* bitmap, TRGBColors& colors, bool topDown);

// Through the bound AlphaBlend with per-pixel (premultiplied) alpha; false when it is not bound.
bool SystemAlphaBlend(win::HDC destination, win::HDC source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, win::BYTE constantAlpha = 255);
// Blends a premultiplied source pixel over the destination pixel.
void cxBlendFunction(const TRGBQuad& source, TRGBQuad& destination, win::BYTE constantAlpha);

// The source rectangle (premultiplied alpha) over the destination rectangle, stretched to it
// (smoothly when `smooth` and the sizes differ).
void cxAlphaBlend(win::HDC destination, win::HDC source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, bool smooth = false, win::BYTE constantAlpha = 255);
void cxAlphaBlend(win::HDC destination, vcl::TBitmap* source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, bool smooth = false, win::BYTE constantAlpha = 255);
void cxAlphaBlend(vcl::TBitmap* destination, vcl::TBitmap* source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, bool smooth = false, win::BYTE constantAlpha = 255);
// Tints the rectangle of the bitmap (in its canvas's logical coordinates) with the colour.
void cxAlphaBlend(vcl::TBitmap* bitmap, const win::RECT& rect, TColor color, win::BYTE alpha);
// The source over the background, with a constant alpha, into the destination (over the area the
// three bitmaps share when the operating system's blend is missing).
void cxAlphaBlend(
    vcl::TBitmap* destination, vcl::TBitmap* background, vcl::TBitmap* source, win::BYTE alpha);

// Resizes the source into the destination's size: the platform's half-tone stretch on NT-family
// systems unless forced, else a Lanczos filter of radius 3.
void cxSmoothResizeBitmap(vcl::TBitmap* source, vcl::TBitmap* destination, bool forceUseLanczos3Filter = false);

} // namespace lookandfeel
