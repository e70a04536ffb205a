/*
 * Draws a glyph or an image-list image over a background through three shared work bitmaps. The
 * background rectangle is copied into one bitmap and the image and its mask go into the other two.
 * The image is masked, changed for the draw mode and alpha-blended onto the background, and the
 * background is copied back to the DC. The hatch, opaque-copy and mask-copy helpers use their own
 * temporary bitmaps.
 */
#include "lookandfeel/cxDrawImage.h"

#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxGraphicsRoutines.h"
#include "lookandfeel/cxImageList.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Draw.h"
#include "platform/classes/Create.h"
#include "platform/base/Rects.h"

#include <memory>

namespace lookandfeel {

// When set, cxDrawImage hands it the prepared background canvas, with the glyph rectangle in that
// bitmap's coordinates; a true result ends the call there.
TcxDrawImageProc CustomDrawImageProc;

namespace {

struct DrawImageState {
    vcl::TOwned<TcxBitmap> background, image, mask;
    std::unique_ptr<TcxScreenCanvas> screenCanvas;
};

// One function-local state, so every call shares the same work bitmaps, and a draw run inside
// another draw would overwrite them.
DrawImageState& TheDrawImage()
{
    static DrawImageState state;
    return state;
}

// Made at the first use, cleared and resized later.
TcxBitmap* Work(vcl::TOwned<TcxBitmap>& slot, int width, int height)
{
    if (!slot) {
        slot = vcl::MakeOwned<TcxBitmap>(width, height);
    } else {
        // Colours added by an earlier call would otherwise still count as transparent when the
        // next mask is built.
        slot->TransparentPixels().Clear();
        slot->SetSize(width, height);
    }
    return slot.get();
}

win::RGBQUAD PixelAt(vcl::TBitmap* bitmap, int x, int y)
{
    // Reads one 32-bit pixel, low byte first, into RGBQUAD's blue, green, red, reserved order; the
    // bitmap's rows must hold 32-bit pixels.
    const uint32_t p = bitmap->ScanLine(y)[x];
    return win::RGBQUAD { static_cast<win::BYTE>(p), static_cast<win::BYTE>(p >> 8),
        static_cast<win::BYTE>(p >> 16), static_cast<win::BYTE>(p >> 24) };
}

} // namespace

void cxDrawImage(win::HDC dc, const win::RECT& glyphRect, const win::RECT& backgroundRect,
    vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex, TcxImageDrawMode mode, bool smooth,
    win::HBRUSH brush, TColor transparentColor, bool useLeftBottomPixelAsTransparent)
{
    const bool hasGlyph = IsGlyphAssigned(glyph);
    if (!hasGlyph && !IsImageAssigned(images, imageIndex))
        return;
    DrawImageState& s = TheDrawImage();
    const int bw = backgroundRect.right - backgroundRect.left,
              bh = backgroundRect.bottom - backgroundRect.top;
    // An empty or inverted background leaves nothing to draw on.
    if (bw <= 0 || bh <= 0)
        return;
    TcxBitmap* background = Work(s.background, bw, bh);
    const win::HDC bgDc = background->Canvas()->Handle();
    if (brush) {
        const win::RECT all { 0, 0, bw, bh };
        win::FillRect(bgDc, &all, brush);
    } else {
        win::BitBlt(bgDc, 0, 0, bw, bh, dc, backgroundRect.left, backgroundRect.top, win::SRCCOPY);
    }
    win::RECT r = glyphRect;
    // Moves into work-bitmap coordinates: glyph {12,8,28,24} on background {10,5,40,30} becomes
    // {2,3,18,19}.
    win::OffsetRect(&r, -backgroundRect.left, -backgroundRect.top);
    if (CustomDrawImageProc && CustomDrawImageProc(background->Canvas(), images, imageIndex, glyph, r, mode))
        return;

    const int iw = hasGlyph ? glyph->Width() : images->Width();
    const int ih = hasGlyph ? glyph->Height() : images->Height();
    TcxBitmap* image = Work(s.image, iw, ih);
    bool alpha;
    if (hasGlyph) {
        image->CopyBitmap(glyph);
        // Per-pixel alpha counts only when the source is 32-bit and the copy really uses its alpha
        // channel; otherwise the image is made opaque and the mask does the cutting out.
        alpha = glyph->PixelFormat() == vcl::pf32bit && image->GetIsAlphaUsed();
    } else {
        if (auto* own = dynamic_cast<TcxImageList*>(images))
            own->GetImage(imageIndex, image);
        else
            TcxImageList::GetImageInfo(images->Handle(), imageIndex, image, nullptr);
        alpha = TcxImageList::GetPixelFormat(images->Handle()) >= 32 && image->GetIsAlphaUsed();
    }
    if (!alpha)
        image->TransformBitmap(btmSetOpaque);

    TcxBitmap* mask = Work(s.mask, iw, ih);
    mask->CopyBitmap(image);
    // Without alpha, the mask comes from the list's own mask, the given transparent colour and,
    // for glyphs, the bottom-left pixel's colour, and then it cuts the image.
    if (!alpha) {
        if (!hasGlyph) {
            auto listMask = vcl::MakeOwned<TcxBitmap>(iw, ih);
            if (auto* own = dynamic_cast<TcxImageList*>(images))
                own->GetMask(imageIndex, listMask.get());
            else
                TcxImageList::GetImageInfo(images->Handle(), imageIndex, nullptr, listMask.get());
            listMask->TransformBitmap(btmCorrectBlend);
            mask->Filter(listMask.get());
        }
        if (transparentColor != vcl::clNone)
            mask->TransparentPixels().Add(transparentColor);
        if (hasGlyph && useLeftBottomPixelAsTransparent) {
            const win::RGBQUAD corner = PixelAt(glyph, 0, glyph->Height() - 1);
            mask->TransparentPixels().Add(
                static_cast<TColor>(win::RGB(corner.rgbRed, corner.rgbGreen, corner.rgbBlue)));
        }
        mask->TransformBitmap(btmMakeMask);
        image->Filter(mask);
    }

    win::BYTE constantAlpha = 255;
    // Disabled alpha images blend at 151 of 255 and faded ones at 64; the other modes change only
    // the pixels.
    switch (mode) {
    case idmNormal:
        break;
    case idmDisabled:
        if (alpha) {
            image->TransformBitmap(btmDisable);
            constantAlpha = 151;
        } else {
            image->TransformBitmap(btmDirty);
            image->DrawShadow(mask, 1, vcl::clBtnHighlight, false);
        }
        break;
    case idmFaded:
        image->TransformBitmap(btmFade);
        constantAlpha = 64;
        break;
    case idmGrayScale:
        image->TransformBitmap(btmGrayScale);
        break;
    case idmDingy:
        image->TransformBitmap(btmDingy);
        break;
    case idmShadowed:
        image->DrawShadow(mask, 2, vcl::clBtnShadow, true);
        // The shadow lies outside the glyph, so the target grows by two and moves up-left by one:
        // {2,3,18,19} becomes {1,2,19,20}.
        r.right += 2;
        r.bottom += 2;
        win::OffsetRect(&r, -1, -1);
        break;
    }
    image->AlphaBlend(background, r, smooth, constantAlpha);
    cxDrawBitmap(dc, background, backgroundRect, win::POINT { 0, 0 }, win::SRCCOPY);
}

void cxDrawHatch(win::HDC dc, const win::RECT& rect, TColor color1, TColor color2, int step, win::BYTE alpha1,
    win::BYTE alpha2)
{
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    auto bitmap = vcl::MakeOwned<TcxBitmap>(w, h);
    win::BitBlt(bitmap->Canvas()->Handle(), 0, 0, w, h, dc, rect.left, rect.top, win::SRCCOPY);
    bitmap->DrawHatch(color1, color2, step, alpha1, alpha2);
    win::BitBlt(dc, rect.left, rect.top, w, h, bitmap->Canvas()->Handle(), 0, 0, win::SRCCOPY);
}

void cxMakeTrueColorBitmap(vcl::TBitmap* source, vcl::TBitmap* destination)
{
    auto copy = vcl::MakeOwned<TcxBitmap>(source->Width(), source->Height());
    copy->CopyBitmap(source);
    copy->TransformBitmap(btmSetOpaque);
    auto mask = vcl::MakeOwned<TcxBitmap>(source->Width(), source->Height());
    mask->CopyBitmap(source);
    // The source's transparent colour becomes the mask, and filtering clears those pixels in the
    // opaque copy.
    mask->TransparentPixels().Add(source->TransparentColor());
    mask->TransformBitmap(btmMakeMask);
    copy->Filter(mask.get());
    destination->Assign(copy.get());
}

void cxMakeMaskBitmap(vcl::TBitmap* source, vcl::TBitmap* destination)
{
    auto mask = vcl::MakeOwned<TcxBitmap>(source->Width(), source->Height());
    mask->CopyBitmap(source);
    // A bitmap without alpha gets an alpha channel from its transparent colour before the mask is
    // made.
    if (!mask->GetIsAlphaUsed())
        mask->RecoverAlphaChannel(source->TransparentColor());
    mask->TransformBitmap(btmMakeMask);
    // The destination is not resized; the mask is copied to its top-left corner.
    win::BitBlt(destination->Canvas()->Handle(), 0, 0, mask->Width(), mask->Height(),
        mask->Canvas()->Handle(), 0, 0, win::SRCCOPY);
}

TcxScreenCanvas* cxScreenCanvas()
{
    DrawImageState& s = TheDrawImage();
    if (!s.screenCanvas)
        s.screenCanvas = std::make_unique<TcxScreenCanvas>();
    return s.screenCanvas.get();
}

// After this, the next cxDrawImage or cxScreenCanvas call makes the objects again.
void cxDrawImageFinalize()
{
    DrawImageState& s = TheDrawImage();
    s.background.reset();
    s.image.reset();
    s.mask.reset();
    s.screenCanvas.reset();
}

} // namespace lookandfeel
