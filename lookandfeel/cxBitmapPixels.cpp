/*
 * Converts a 32-bit bitmap's scan lines to and from a flat array of RGBQUAD colours, and blends
 * one colour over another.
 */
#include "lookandfeel/cxBitmapPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lookandfeel {

namespace {

win::RGBQUAD ToQuad(uint32_t p)
{
    // The packed pixel holds blue in its low byte, then green, red and alpha, matching RGBQUAD's
    // field order.
    return { static_cast<win::BYTE>(p), static_cast<win::BYTE>(p >> 8), static_cast<win::BYTE>(p >> 16),
        static_cast<win::BYTE>(p >> 24) };
}

uint32_t FromQuad(const win::RGBQUAD& q)
{
    return q.rgbBlue | (uint32_t(q.rgbGreen) << 8) | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbReserved) << 24);
}

win::BYTE ClampRound(float v)
{
    return static_cast<win::BYTE>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
}

} // namespace

TRGBColors GetBitmapBits(vcl::TBitmap* bitmap, bool topDown)
{
    TRGBColors colors;
    if (!bitmap || bitmap->Empty())
        return colors;
    const int w = bitmap->Width(), h = bitmap->Height();
    colors.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        // With topDown false, element row 0 is read from the bottom scan line.
        const uint32_t* line = bitmap->ScanLine(topDown ? row : h - 1 - row);
        for (int x = 0; x < w; ++x)
            colors[static_cast<size_t>(row) * w + x] = ToQuad(line[x]);
    }
    return colors;
}

void SetBitmapBits(vcl::TBitmap* bitmap, TRGBColors& colors, bool topDown)
{
    if (!bitmap || bitmap->Empty())
        return;
    const int w = bitmap->Width(), h = bitmap->Height();
    // An array of any other size is neither written nor emptied.
    if (colors.size() != static_cast<size_t>(w) * h)
        return;
    for (int row = 0; row < h; ++row) {
        uint32_t* line = bitmap->ScanLine(topDown ? row : h - 1 - row);
        for (int x = 0; x < w; ++x)
            line[x] = FromQuad(colors[static_cast<size_t>(row) * w + x]);
    }
    colors.clear();
}

void cxBlendFunction(const win::RGBQUAD& source, win::RGBQUAD& destination, win::BYTE constAlpha)
{
    // The source colour is taken as already multiplied by its alpha: result = source * f +
    // destination * (1 - source alpha * f / 255). With both alphas at 255, the source replaces the
    // destination.
    const float f = constAlpha / 255.0f;
    const float s = source.rgbReserved * f;
    const float k = 1.0f - s / 255.0f;
    destination.rgbRed = ClampRound(source.rgbRed * f + destination.rgbRed * k);
    destination.rgbGreen = ClampRound(source.rgbGreen * f + destination.rgbGreen * k);
    destination.rgbBlue = ClampRound(source.rgbBlue * f + destination.rgbBlue * k);
    destination.rgbReserved = ClampRound(s + destination.rgbReserved * k);
}

} // namespace lookandfeel
