/*
 * Builds the Office 11 small glyphs pixel by pixel in new 32-bit bitmaps. Each call returns a
 * fresh picture owned by the caller, and no pixel data is shared between calls.
 */
#include "lookandfeel/dxOffice11Glyphs.h"

#include <cstdint>

namespace lookandfeel {

namespace {

constexpr uint32_t kTransparent = 0xFFFF00FF; // fuchsia
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// The 32-bit format is what lets each ScanLine row below be written as one uint32_t per pixel.
vcl::TOwned<vcl::TBitmap> NewBitmap(int width, int height)
{
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::pf32bit);
    bitmap->SetSize(width, height);
    return bitmap;
}

// Opaque grey with the level copied into red, green and blue; the level is expected in 0..255,
// e.g. Grey(160) gives 0xFFA0A0A0.
uint32_t Grey(int level)
{
    const auto v = static_cast<uint32_t>(level);
    return 0xFF000000u | (v << 16) | (v << 8) | v;
}

} // namespace

vcl::TOwned<vcl::TBitmap> CreateSubMenuExpandGlyph()
{
    const int w = kSubMenuExpandGlyphWidth, h = kSubMenuExpandGlyphHeight;
    auto bitmap = NewBitmap(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Only the four corner pixels take kTransparent; with h 12 the ramp runs from 250 at y
            // 0 to 160 at y 11.
            const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
            // Light at the top, darker below: the ramp the recolouring turns into the toolbar gradient.
            row[x] = corner ? kTransparent : Grey(250 - y * 90 / (h - 1));
        }
    }
    // Two chevrons pointing down, 5 pixels wide, centred.
    const int cx = w / 2 - 1;
    // With w 10, cx is 4 and the chevrons start at rows 3 and 7. Row i sets x 2,3,5,6, then 3,4,5,
    // then 4, so the top row leaves x 4 in the ramp colour.
    for (int chevron = 0; chevron < 2; ++chevron) {
        const int top = 3 + chevron * 4;
        for (int i = 0; i < 3; ++i) {
            uint32_t* row = bitmap->ScanLine(top + i);
            row[cx - 2 + i] = kOpaqueBlack;
            row[cx + 2 - i] = kOpaqueBlack;
            if (i < 2) {
                row[cx - 1 + i] = kOpaqueBlack;
                row[cx + 1 - i] = kOpaqueBlack;
            }
        }
    }
    return bitmap;
}

vcl::TOwned<vcl::TBitmap> CreateExpandButtonGlyph(bool plus)
{
    const int n = kExpandButtonGlyphSize;
    auto bitmap = NewBitmap(n, n);
    const uint32_t border = 0xFF9EAEBF; // RGB(158, 174, 191)
    const uint32_t sign = 0xFF2E465F; // RGB(46, 70, 95)
    for (int y = 0; y < n; ++y) {
        uint32_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < n; ++x) {
            const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            row[x] = edge ? border : Grey(255 - (x + y) * 2);
        }
    }
    // With n 11 the bar covers columns 2..8 of row 5, one pixel in from the border; plus adds the
    // same run down column 5.
    for (int i = 2; i <= n - 3; ++i) {
        bitmap->ScanLine(n / 2)[i] = sign;
        if (plus)
            bitmap->ScanLine(i)[n / 2] = sign;
    }
    return bitmap;
}

} // namespace lookandfeel
