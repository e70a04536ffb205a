#pragma once

// Pixel-level pieces of the library's 32-bit bitmaps: the pixel arrays of a bitmap, the blending
// of one pixel over another, and the colour maps that grey, fade and disable images.
// User-interface thread only.

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Bitmap.h"

#include <vector>

namespace lookandfeel {

using TRGBColors = std::vector<win::RGBQUAD>;

// Weights of red, green and blue that make a grey, the alpha of the source and the constant alpha
// used when the result is blended.
struct TcxColorTransitionMap {
    float RedScale;
    float GreenScale;
    float BlueScale;
    win::BYTE SrcAlpha;
    win::BYTE SrcConstAlpha;
};

inline constexpr TcxColorTransitionMap DisableMap { 0.0729f, 0.7146f, 0.2125f, 105, 151 };
inline constexpr TcxColorTransitionMap FadeMap { 0.299f, 0.587f, 0.114f, 192, 64 };
inline constexpr TcxColorTransitionMap GrayMap { 0.299f, 0.587f, 0.114f, 255, 255 };

// The bitmap's pixels as width x height values, bottom row first unless topDown.
TRGBColors GetBitmapBits(vcl::TBitmap* bitmap, bool topDown);
// Writes the pixels (laid out as GetBitmapBits gives them) and empties the array. An array of
// another size than the bitmap's is refused and left alone.
void SetBitmapBits(vcl::TBitmap* bitmap, TRGBColors& colors, bool topDown);

// Blends source over destination with the source's alpha scaled by constAlpha; halves round to
// even.
void cxBlendFunction(const win::RGBQUAD& source, win::RGBQUAD& destination, win::BYTE constAlpha);

} // namespace lookandfeel
