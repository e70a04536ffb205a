#pragma once

// Copies between DCs: ternary raster operations over source, pattern (the destination's brush)
// and destination; stretching; alpha blending; transparent copies.

#include "platform/gdi/GdiTypes.h"

namespace win {

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Negative widths or heights (of either side) mirror the picture.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, BLENDFUNCTION blend);
// Copies every source pixel except those of the transparent colour.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, UINT transparent);

} // namespace win
