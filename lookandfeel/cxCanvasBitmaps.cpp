// Translucent drawing, rotation and flipping of bitmaps for TcxCanvas.
#include "lookandfeel/cxBlend.h"
#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "platform/rtl/Arith.h"

#include <vector>

namespace lookandfeel {

using namespace vcl;

// Blends the bitmap over what lies beneath it at a constant opacity alpha, where 0 keeps the
// backdrop and 255 shows only the bitmap, then draws the mix onto the canvas at x, y. A null or
// empty bitmap draws nothing.
void TcxCanvas::TransparentDraw(int x, int y, TBitmap* bitmap, win::BYTE alpha, TBitmap* background)
{
    if (!bitmap || bitmap->Empty())
        return;
    const int w = bitmap->Width(), h = bitmap->Height();
    // The working copy is 32-bit, so each scan line holds four bytes per pixel, which the fallback
    // loop below relies on.
    auto temporary = MakeOwned<TBitmap>();
    temporary->SetPixelFormat(pf32bit);
    temporary->SetSize(w, h);
    const TRect all = cxRectBounds(0, 0, w, h);
    // The backdrop is either the given background, drawn at the copy's origin, or the canvas
    // pixels under the target rectangle, so the mix matches what the bitmap would cover.
    if (background)
        temporary->Canvas()->Draw(0, 0, background);
    else
        temporary->Canvas()->CopyRect(all, canvas_, cxRectBounds(x, y, w, h));
    if (TAlphaBlendProc blend = BoundAlphaBlend()) {
        // An AlphaFormat of zero makes the system blend use only the constant alpha and ignore any
        // per-pixel alpha in the bitmap.
        win::BLENDFUNCTION function { win::AC_SRC_OVER, 0, alpha, 0 };
        blend(temporary->Canvas()->Handle(), 0, 0, w, h, bitmap->Canvas()->Handle(), 0, 0, w, h, function);
    } else {
        for (int row = 0; row < h; ++row) {
            auto* dst = reinterpret_cast<uint8_t*>(temporary->ScanLine(row));
            const auto* src = reinterpret_cast<const uint8_t*>(bitmap->ScanLine(row));
            // Every byte of each row is mixed, the fourth included. With alpha 51, a backdrop byte
            // of 255 and a source byte of 0 give MulDiv(255, 204, 255) + 0 = 204.
            for (int i = 0; i < 4 * w; ++i)
                dst[i] = static_cast<uint8_t>(
                    rtl::MulDiv(dst[i], 255 - alpha, 255) + rtl::MulDiv(src[i], alpha, 255));
        }
    }
    canvas_->Draw(x, y, temporary.get());
}

void TcxCanvas::RotateBitmap(TBitmap* bitmap, TcxRotationAngle angle, bool flipVertically)
{
    // A zero angle without a flip changes nothing, so it returns before reading any bits.
    if (!bitmap || bitmap->Empty() || (angle == ra0 && !flipVertically))
        return;
    const int w = bitmap->Width(), h = bitmap->Height();
    TRGBColors source = GetBitmapBits(bitmap, true);
    TRGBColors target(source.size());
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            size_t index = 0;
            switch (angle) {
            case ra0:
                // With no turn, row i goes to row h-1-i, which is the vertical flip on its own.
                index = static_cast<size_t>(h - 1 - i) * w + j;
                break;
            case raPlus90:
                // Without the flip, source pixel (row i, column j) lands at row w-j-1, column i of
                // the h-wide result. With w 3 and h 2, pixel (0, 0) goes to index 2*2+0 = 4, that
                // is row 2, column 0.
                index = flipVertically ? static_cast<size_t>(j) * h + i : static_cast<size_t>(w - j - 1) * h + i;
                break;
            case raMinus90:
                index = flipVertically ? static_cast<size_t>(h) * (w - j) - i - 1
                                       : static_cast<size_t>(h) - 1 + static_cast<size_t>(j) * h - i;
                break;
            case ra180:
                index = flipVertically ? static_cast<size_t>(i) * w + w - j - 1
                                       : static_cast<size_t>(w) * (h - i) - j - 1;
                break;
            }
            target[index] = source[static_cast<size_t>(i) * w + j];
        }
    // Only the quarter turns swap width and height; the pixel count, and so the target buffer, is
    // the same either way.
    if (angle == raPlus90 || angle == raMinus90)
        bitmap->SetSize(h, w);
    SetBitmapBits(bitmap, target, true);
}

void TcxCanvas::FlipHorizontally(TBitmap* bitmap)
{
    if (!bitmap || bitmap->Empty())
        return;
    const int w = bitmap->Width();
    for (int row = 0; row < bitmap->Height(); ++row) {
        uint32_t* line = bitmap->ScanLine(row);
        // Each row is reversed in place as 32-bit pixels, so no second buffer is needed and the
        // size stays.
        std::reverse(line, line + w);
    }
}

} // namespace lookandfeel
