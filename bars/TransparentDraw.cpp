/*
 * Paints an item image off screen. TransparentDraw fills a cell bitmap with the background, either
 * copied from dc or filled with the brush. It hands the cell to DrawColourImage or
 * DrawDisabledImage, then copies the finished cell to dc in one BitBlt. The colour path takes a
 * monochrome mask keyed on the image's bottom-left pixel, applies tint, grey and fade effects
 * through a 32-bit DIB copy, may add a shadow, and combines mask and image with raster operations.
 * The disabled path reduces the image to a one-bit silhouette painted with system colour brushes.
 * MemoryCell releases each DC and bitmap it creates.
 */
#include "bars/TransparentDraw.h"

#include "bars/BarGlobals.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/rtl/Arith.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImageList.h"
#include "platform/base/SysColors.h"

#include <cstdint>
#include <vector>

namespace bars {

namespace {

constexpr win::DWORD kSrcPaint = 0x00EE0086;
// The brush where the source is black (the image), the destination where it is white.
constexpr win::DWORD kBrushWhereBlack = 0x00E20746;

// A memory DC with its own bitmap selected, both released on leaving.
class MemoryCell {
public:
    // Mono cells are one bit per pixel and serve as masks. Others match the colour format of
    // `like`, since a bitmap compatible with a fresh memory DC would be monochrome.
    MemoryCell(win::HDC like, int width, int height, bool mono)
        : dc_(win::CreateCompatibleDC(like))
        , bitmap_(mono ? win::CreateBitmap(width, height, 1, 1, nullptr)
                       : win::CreateCompatibleBitmap(like, width, height))
    {
        old_ = win::SelectObject(dc_, bitmap_);
    }
    ~MemoryCell()
    {
        // The original bitmap is selected back before deletion, because GDI will not delete a
        // bitmap that is still selected into a DC.
        win::SelectObject(dc_, old_);
        win::DeleteDC(dc_);
        win::DeleteObject(bitmap_);
    }
    MemoryCell(const MemoryCell&) = delete;
    MemoryCell& operator=(const MemoryCell&) = delete;

    win::HDC Dc() const { return dc_; }
    win::HBITMAP Bitmap() const { return bitmap_; }

private:
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ old_;
};

win::COLORREF BrushColor(win::HBRUSH brush)
{
    // A "system colour index + 1" pseudo brush has no record of its own.
    if (brush.raw() > 0 && brush.raw() <= 64)
        return win::GetSysColor(static_cast<int>(brush.raw()) - 1);
    win::LOGBRUSH lb;
    // On failure, colour 0 (black) is used.
    if (win::GetObject(brush, sizeof(lb), &lb) == 0)
        return 0;
    return lb.lbColor;
}

struct PixelEffects {
    bool tint = false;
    win::COLORREF tintColor = 0;
    bool gray = false;
    bool fade = false;
};

// Round-trips the bitmap through a top-down 32-bit DIB (negative height), edits blue, green and
// red in place, and writes it back. The fourth byte of each pixel is written back as read.
void ApplyEffects(win::HDC dc, win::HBITMAP bitmap, int width, int height, const PixelEffects& fx)
{
    if (!fx.tint && !fx.gray && !fx.fade)
        return;
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint8_t> bits(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (win::GetDIBits(dc, bitmap, 0, static_cast<win::UINT>(height), bits.data(), &info, win::DIB_RGB_COLORS)
        == 0)
        return;
    const int tintB = win::GetBValue(fx.tintColor);
    const int tintG = win::GetGValue(fx.tintColor);
    const int tintR = win::GetRValue(fx.tintColor);
    for (size_t i = 0; i < bits.size(); i += 4) {
        int b = bits[i], g = bits[i + 1], r = bits[i + 2];
        if (fx.tint) {
            // The weights sum to 256, so white gives luminance 255. l lifts the luminance a
            // quarter of the way toward white, and each channel becomes three quarters tint and
            // one quarter l. Example: a black pixel with a red tint (255,0,0) gives lum 0 and l
            // 63, so r = (48960+4032)/256 = 207 and g = b = 15.
            const int lum = (77 * r + 151 * g + 28 * b) >> 8;
            const int l = (192 * lum + 64 * 255) / 256;
            b = (192 * tintB + 64 * l) / 256;
            g = (192 * tintG + 64 * l) / 256;
            r = (192 * tintR + 64 * l) / 256;
        } else if (fx.gray) {
            // Grey is the plain channel average. It applies only to enabled images, because
            // disabled ones reaching this path are tinted instead.
            b = g = r = (b + g + r) / 3;
        }
        // Fade moves each channel three tenths of the way to 255. For example, 0 becomes about 76
        // and 200 becomes about 216.
        if (fx.fade) {
            b += rtl::MulDiv(255 - b, 3, 10);
            g += rtl::MulDiv(255 - g, 3, 10);
            r += rtl::MulDiv(255 - r, 3, 10);
        }
        bits[i] = static_cast<uint8_t>(b);
        bits[i + 1] = static_cast<uint8_t>(g);
        bits[i + 2] = static_cast<uint8_t>(r);
    }
    win::SetDIBits(dc, bitmap, 0, static_cast<win::UINT>(height), bits.data(), &info, win::DIB_RGB_COLORS);
}

// The whole source cell is scaled into `at`, so an image of another size than G is stretched to
// fit.
void Stretch(win::HDC dst, const win::RECT& at, win::HDC src, int srcWidth, int srcHeight, win::DWORD rop)
{
    win::StretchBlt(
        dst, at.left, at.top, at.right - at.left, at.bottom - at.top, src, 0, 0, srcWidth, srcHeight, rop);
}

// Used to move G into cell coordinates and for the one-pixel shadow and emboss offsets.
win::RECT Offset(win::RECT r, int dx, int dy)
{
    return { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
}

void DrawColourImage(win::HDC cell, win::HDC dc, win::HBRUSH brush, win::RECT g, vcl::TBitmap* glyph,
    vcl::TCustomImageList* images, int imageIndex, int iw, int ih, bool enabled, bool gray, bool flatLook,
    bool selected, bool down, bool pressed, bool hotShadow, win::COLORREF tint, vcl::TColor imageBkColor)
{
    // The image is drawn into a private cell, so the effects never alter the caller's glyph or
    // image list.
    MemoryCell image(dc, iw, ih, false);
    if (glyph) {
        win::BitBlt(image.Dc(), 0, 0, iw, ih, glyph->Canvas()->Handle(), 0, 0, win::SRCCOPY);
    } else {
        const win::RECT all { 0, 0, iw, ih };
        // Image-list images are drawn over ImageBkColor, so that colour sits in the bottom-left
        // pixel the mask keys on.
        win::HBRUSH bk = win::CreateSolidBrush(vcl::ColorToRGB(imageBkColor));
        win::FillRect(image.Dc(), &all, bk);
        win::DeleteObject(bk);
        win::ImageList_Draw(images->Handle(), imageIndex, image.Dc(), 0, 0, win::ILD_NORMAL);
    }

    // The mask: 1 where the image shows its transparent colour (its bottom-left pixel).
    MemoryCell mask(dc, iw, ih, true);
    // In a colour-to-mono BitBlt, pixels equal to the source DC's background colour become 1 and
    // all others 0. The mask is therefore 1 wherever the image shows its bottom-left colour.
    win::SetBkColor(image.Dc(), win::GetPixel(image.Dc(), 0, ih - 1));
    win::BitBlt(mask.Dc(), 0, 0, iw, ih, image.Dc(), 0, 0, win::SRCCOPY);

    PixelEffects fx;
    // A disabled image only reaches here when a tint colour is set; TransparentDraw sends untinted
    // disabled images to DrawDisabledImage.
    fx.tint = !enabled;
    fx.tintColor = tint;
    fx.gray = enabled && gray;
    // Fade applies only when the look is flat, the item is neither selected, down nor grey, the
    // global dingy option is on, and the screen has more than 8 bits per pixel.
    fx.fade
        = flatLook && !selected && !down && !gray && dxBarMakeInactiveImagesDingy && ScreenBitsPerPixel() > 8;
    ApplyEffects(image.Dc(), image.Bitmap(), iw, ih, fx);

    // The image moves up and left by one pixel. The mask, mapped to the shadow colour over the
    // brush colour, lands at the image's original place plus one pixel, so the shadow shows below
    // and to the right.
    if (flatLook && hotShadow && selected && !pressed) {
        g = Offset(g, -1, -1);
        win::SetTextColor(cell, win::GetSysColor(win::COLOR_BTNSHADOW));
        win::SetBkColor(cell, BrushColor(brush));
        Stretch(cell, Offset(g, 2, 2), mask.Dc(), iw, ih, win::SRCCOPY);
    }

    // On a black button face the two raster operations swap, unless the image is grey or selected
    // in a flat look.
    const bool invert = win::GetSysColor(win::COLOR_BTNFACE) == 0 && !(gray || (flatLook && selected));
    win::SetTextColor(cell, win::RGB(0, 0, 0));
    win::SetBkColor(cell, win::RGB(255, 255, 255));
    // Normally MERGEPAINT (inverted source OR destination) turns the image's area white and leaves
    // the transparent area showing the background.
    Stretch(cell, g, mask.Dc(), iw, ih, invert ? win::SRCAND : win::MERGEPAINT);
    win::SetTextColor(image.Dc(), win::RGB(0, 0, 0));
    win::SetBkColor(image.Dc(), win::RGB(255, 255, 255));
    // kSrcPaint ORs the mask, mapped to white for transparent pixels, into the image. The
    // transparent area turns white, so the AND that follows leaves the background there unchanged.
    win::BitBlt(image.Dc(), 0, 0, iw, ih, mask.Dc(), 0, 0, kSrcPaint);
    Stretch(cell, g, image.Dc(), iw, ih, invert ? win::MERGEPAINT : win::SRCAND);
}

void DrawDisabledImage(win::HDC cell, win::HDC dc, const win::RECT& g, vcl::TBitmap* glyph,
    vcl::TCustomImageList* images, int imageIndex, int iw, int ih, bool flatLook)
{
    MemoryCell mono(dc, iw, ih, true);
    if (glyph) {
        // White parts and the transparent colour stay out of the silhouette. They are joined by
        // "or": joined by "exclusive or", a glyph whose transparent colour is white would turn its
        // whole background into the silhouette.
        win::HDC glyphDc = glyph->Canvas()->Handle();
        // With a white background colour, the first copy marks the glyph's white pixels as 1.
        const win::COLORREF oldBk = win::SetBkColor(glyphDc, win::RGB(255, 255, 255));
        win::BitBlt(mono.Dc(), 0, 0, iw, ih, glyphDc, 0, 0, win::SRCCOPY);
        win::SetBkColor(glyphDc, vcl::ColorToRGB(glyph->TransparentColor() & 0xFFFFFF));
        win::BitBlt(mono.Dc(), 0, 0, iw, ih, glyphDc, 0, 0, IsWin95() ? kBrushWhereBlack : kSrcPaint);
        win::SetBkColor(glyphDc, oldBk);
    } else {
        const win::RECT all { 0, 0, iw, ih };
        // Image-list images are drawn over white, so their transparent parts fall into the white
        // set.
        win::FillRect(mono.Dc(), &all, win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH)));
        win::ImageList_Draw(images->Handle(), imageIndex, mono.Dc(), 0, 0, win::ILD_NORMAL);
    }

    win::SetTextColor(cell, win::RGB(255, 255, 255));
    win::SetBkColor(cell, win::RGB(0, 0, 0));
    win::HGDIOBJ oldBrush = win::SelectObject(cell, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
    // Standard look only: a highlight copy one pixel down and right goes under the shadow copy,
    // which gives the embossed image. Flat looks draw the shadow silhouette alone.
    if (!flatLook)
        Stretch(cell, Offset(g, 1, 1), mono.Dc(), iw, ih, kBrushWhereBlack);
    win::SelectObject(cell, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    Stretch(cell, g, mono.Dc(), iw, ih, kBrushWhereBlack);
    // Restores the cell DC's original brush. The system colour brushes selected above are not
    // deleted.
    win::SelectObject(cell, oldBrush);
}

} // namespace

void TransparentDraw(win::HDC dc, win::HBRUSH brush, const win::RECT& r, win::RECT g, vcl::TBitmap* glyph,
    vcl::TCustomImageList* images, int imageIndex, bool enabled, bool gray, bool flatLook, bool selected,
    bool down, bool pressed, bool hotShadow, bool transparent, vcl::TColor tintColor,
    vcl::TColor imageBkColor)
{
    const bool hasTint = tintColor != vcl::clNone;
    const win::COLORREF tint = hasTint ? vcl::ColorToRGB(tintColor) : 0;

    // An empty glyph counts as none, so the image list is used instead.
    if (glyph && glyph->Empty())
        glyph = nullptr;
    if (!glyph && !images)
        return;
    const int iw = glyph ? glyph->Width() : images->Width();
    const int ih = glyph ? glyph->Height() : images->Height();
    const int cw = r.right - r.left;
    const int ch = r.bottom - r.top;
    // A zero or negative size of image or cell leaves dc untouched.
    if (iw <= 0 || ih <= 0 || cw <= 0 || ch <= 0)
        return;
    // G becomes relative to the cell. For example, R (10,20)-(34,44) and G (14,24)-(30,40) give G
    // (4,4)-(20,20).
    g = Offset(g, -r.left, -r.top);

    MemoryCell cell(dc, cw, ch, false);
    if (transparent) {
        // Transparent: the cell starts as a copy of what dc already shows under R.
        win::BitBlt(cell.Dc(), 0, 0, cw, ch, dc, r.left, r.top, win::SRCCOPY);
    } else {
        const win::RECT all { 0, 0, cw, ch };
        win::FillRect(cell.Dc(), &all, brush);
    }

    // A tinted disabled image takes the colour path; only an untinted disabled image gets the
    // silhouette.
    if (enabled || hasTint)
        DrawColourImage(cell.Dc(), dc, brush, g, glyph, images, imageIndex, iw, ih, enabled, gray, flatLook,
            selected, down, pressed, hotShadow, tint, imageBkColor);
    else
        DrawDisabledImage(cell.Dc(), dc, g, glyph, images, imageIndex, iw, ih, flatLook);

    // One copy to dc at the end, so partial drawing is never visible on screen.
    win::BitBlt(dc, r.left, r.top, cw, ch, cell.Dc(), 0, 0, win::SRCCOPY);
}

} // namespace bars
