/*
 * Implements the library's bitmaps on top of the framework bitmap. TcxCustomBitmap counts nested
 * BeginUpdate calls. While the count is above zero, Changed only sets a flag, and the EndUpdate
 * that closes a level reports the change once, through the base notification and then the Update
 * hook. Initialize runs from the constructor and again from AfterConstruction, so a derived
 * override such as TcxBitmap's, which forces 32 bits and clears, takes effect. TcxBitmap's
 * transformations read every pixel with the bottom row first, pass each through TransformPixel
 * with its column and row recorded, then write the array back and call Changed once.
 */
#include "lookandfeel/cxBitmap.h"

#include "lookandfeel/cxBitmapPixels.h"
#include "lookandfeel/cxColors.h"
#include "lookandfeel/cxPackedBitmapData.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Arith.h"
#include "platform/classes/ClassFactory.h"

#include <algorithm>
#include <cmath>

namespace lookandfeel {

using namespace vcl;

VCL_IMPLEMENT_CLASS(TcxCustomBitmap)
VCL_IMPLEMENT_CLASS(TcxBitmap)

// --- TcxCustomBitmap --------------------------------------------------------------------------

TcxCustomBitmap::TcxCustomBitmap()
    : TcxCustomBitmap(0, 0, pf24bit)
{
}

TcxCustomBitmap::TcxCustomBitmap(const TRect& r, TPixelFormat format)
    : TcxCustomBitmap(cxRectWidth(r), cxRectHeight(r), format)
{
}

// Negative sizes become 0, so a width of -5 makes an empty bitmap; the clamped values are kept for
// the second Initialize.
TcxCustomBitmap::TcxCustomBitmap(int width, int height, TPixelFormat format)
    : initWidth_(std::max(0, width))
    , initHeight_(std::max(0, height))
    , initFormat_(format)
{
    // Usable even when made without vcl::Create; AfterConstruction runs the most derived
    // Initialize once the object is whole.
    TcxCustomBitmap::Initialize(initWidth_, initHeight_, initFormat_);
}

TcxCustomBitmap::~TcxCustomBitmap() = default;

void TcxCustomBitmap::AfterConstruction()
{
    inherited::AfterConstruction();
    // The canvas made during the constructor's run is replaced by a new one, and size and format
    // are set again.
    Initialize(initWidth_, initHeight_, initFormat_);
}

void TcxCustomBitmap::Initialize(int width, int height, TPixelFormat format)
{
    // Size and format are set under one lock ended with EndUpdate(true), so the set-up reports one
    // change however many the base bitmap raises.
    cxCanvas_ = std::make_unique<TcxCanvas>(Canvas());
    BeginUpdate();
    TBitmap::SetSize(width, height);
    SetPixelFormat(format);
    EndUpdate(true);
}

void TcxCustomBitmap::EndUpdate(bool forceUpdate)
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
    if (lockCount_ == 0)
        return;
    --lockCount_;
    // If levels remain open, Changed only sets the flag again. With two levels, an inner
    // EndUpdate(true) marks the change and the outer EndUpdate(false) then reports it.
    if (forceUpdate || changedWhileLocked_)
        Changed();
}

void TcxCustomBitmap::Changed()
{
    if (ChangeLocked()) {
        changedWhileLocked_ = true;
        return;
    }
    inherited::Changed();
    // The Update hook runs after the base notification, and the flag is reset so that a later
    // EndUpdate(false) reports nothing unless another change comes.
    Update();
    changedWhileLocked_ = false;
}

void TcxCustomBitmap::SetSize(int width, int height)
{
    // With EndUpdate(false), a change is reported only if Changed was called during the resize.
    BeginUpdate();
    TBitmap::SetSize(std::max(0, width), std::max(0, height));
    EndUpdate(false);
}

void TcxCustomBitmap::Clear()
{
    // An empty bitmap is left alone; otherwise the whole client rectangle is filled through the
    // library canvas.
    if (!Empty())
        cxCanvas_->FillRect(GetClientRect(), clBlack);
}

void TcxCustomBitmap::CopyBitmap(TBitmap* source, win::DWORD rop)
{
    CopyBitmap(source, GetClientRect(), cxNullPoint, rop);
}

void TcxCustomBitmap::CopyBitmap(
    TBitmap* source, const TRect& destRect, const TPoint& sourcePoint, win::DWORD rop)
{
    // The copy is not stretched: destRect's width and height are read from sourcePoint onward.
    if (!source || source->Empty() || Empty())
        return;
    win::BitBlt(Canvas()->Handle(), destRect.left, destRect.top, cxRectWidth(destRect),
        cxRectHeight(destRect), source->Canvas()->Handle(), sourcePoint.x, sourcePoint.y, rop);
    Changed();
}

void TcxCustomBitmap::Rotate(TcxRotationAngle angle, bool flipVertically)
{
    TcxCanvas::RotateBitmap(this, angle, flipVertically);
    Changed();
}

void TcxCustomBitmap::ReadData(rtl::TStream& stream)
{
    std::vector<uint8_t> data;
    // When the stream is not in the packed form, the base reader reads it as ordinary data.
    // Otherwise the unpacked bytes go into a memory stream, which is rewound so the base reader
    // starts at their beginning.
    if (!cxReadPacked(stream, data)) {
        inherited::ReadData(stream);
        return;
    }
    rtl::TMemoryStream unpacked;
    // Empty unpacked data writes nothing, and the base reader gets an empty stream.
    if (!data.empty())
        unpacked.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    unpacked.SetPosition(0);
    inherited::ReadData(unpacked);
}

void TcxCustomBitmap::WriteData(rtl::TStream& stream) const
{
    // Unless compression is on, the base format is written unchanged; otherwise the ordinary data
    // is first written to memory and then packed into the stream.
    if (!compressData_) {
        inherited::WriteData(stream);
        return;
    }
    rtl::TMemoryStream plain;
    inherited::WriteData(plain);
    cxWritePacked(stream, plain.Bytes());
}

// --- TcxColorList -----------------------------------------------------------------------------

void TcxColorList::Add(TColor color)
{
    // Stored with alpha 0; Contains compares only red, green and blue, so alpha plays no part.
    colors_.push_back(cxColorToRGBQuad(color, 0));
}

bool TcxColorList::Contains(const win::RGBQUAD& p) const
{
    return std::any_of(colors_.begin(), colors_.end(), [&](const win::RGBQUAD& c) {
        return c.rgbRed == p.rgbRed && c.rgbGreen == p.rgbGreen && c.rgbBlue == p.rgbBlue;
    });
}

// --- TcxBitmap --------------------------------------------------------------------------------

TcxBitmap::TcxBitmap()
    : TcxCustomBitmap(0, 0, pf32bit)
{
}

TcxBitmap::TcxBitmap(int width, int height)
    : TcxCustomBitmap(width, height, pf32bit)
{
}

TcxBitmap::TcxBitmap(const TRect& r)
    : TcxCustomBitmap(r, pf32bit)
{
}

TcxBitmap::TcxBitmap(int width, int height, const win::RGBQUAD& transparentBkColor)
    : TcxCustomBitmap(width, height, pf32bit)
    , transparentBkColor_(transparentBkColor)
{
}

void TcxBitmap::Initialize(int width, int height, TPixelFormat)
{
    // The format argument is ignored: a TcxBitmap is always 32-bit, and each one is cleared to its
    // transparent background once set up.
    inherited::Initialize(width, height, pf32bit);
    Clear();
}

void TcxBitmap::SetSize(int width, int height)
{
    // Every resize clears, so no old pixels are kept.
    inherited::SetSize(width, height);
    Clear();
}

void TcxBitmap::Clear()
{
    // A background colour with alpha 0 falls back to the black fill.
    if (transparentBkColor_.rgbReserved != 0)
        TransformBitmap(btmClear);
    else
        inherited::Clear();
}

bool TcxBitmap::IsColorTransparent(const win::RGBQUAD& p) const
{
    const win::RGBQUAD& t = transparentBkColor_;
    // A pixel is transparent if it equals the background colour in all four channels, or if its
    // red, green and blue are in the transparent list, whatever its alpha.
    if (p.rgbRed == t.rgbRed && p.rgbGreen == t.rgbGreen && p.rgbBlue == t.rgbBlue
        && p.rgbReserved == t.rgbReserved)
        return true;
    return transparentPixels_.Contains(p);
}

namespace {

win::BYTE Clamp(int v)
{
    return static_cast<win::BYTE>(std::clamp(v, 0, 255));
}

// Red, green and blue are replaced by their weighted sum, rounded and clamped, and alpha is
// untouched. With GrayMap, (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, so 124.
void Scale(win::RGBQUAD& p, const TcxColorTransitionMap& map)
{
    const float v = p.rgbRed * map.RedScale + p.rgbGreen * map.GreenScale + p.rgbBlue * map.BlueScale;
    p.rgbRed = p.rgbGreen = p.rgbBlue = Clamp(static_cast<int>(std::nearbyint(v)));
}

} // namespace

void TcxBitmap::TransformPixel(win::RGBQUAD& p, TcxBitmapTransformationMode mode)
{
    // These modes act on every pixel, transparent or not; the modes in the second switch leave
    // transparent pixels as they are.
    switch (mode) {
    case btmSetOpaque:
        p.rgbReserved = 255;
        return;
    case btmResetAlpha:
        p.rgbReserved = 0;
        return;
    case btmClear:
        p = transparentBkColor_;
        return;
    case btmMakeMask:
        p = IsColorTransparent(p) ? win::RGBQUAD { 255, 255, 255, 255 } : win::RGBQUAD {};
        return;
    case btmHatch: {
        const int step = std::max<int>(1, hatch_.Step);
        // Cells alternate like a chessboard. With step 4, column 5 and row 2 give 1 + 0, which is
        // odd, so the second colour is used. A Step of 0 is raised to 1 so there is no division by
        // zero.
        const bool second = ((currentColumn_ / step + currentRow_ / step) % 2) != 0;
        cxBlendFunction(second ? hatch_.Color2 : hatch_.Color1, p, second ? hatch_.Alpha2 : hatch_.Alpha1);
        return;
    }
    default:
        break;
    }
    if (IsColorTransparent(p))
        return;
    switch (mode) {
    case btmDingy:
        // Partly transparent pixels darken, with every channel including alpha scaled by 200/255.
        // Opaque pixels move 30% toward white, so a red of 100 gains about 155 * 3 / 10, to about
        // 146.
        if (p.rgbReserved < 255) {
            p.rgbRed = Clamp(rtl::MulDiv(p.rgbRed, 200, 255));
            p.rgbGreen = Clamp(rtl::MulDiv(p.rgbGreen, 200, 255));
            p.rgbBlue = Clamp(rtl::MulDiv(p.rgbBlue, 200, 255));
            p.rgbReserved = Clamp(rtl::MulDiv(p.rgbReserved, 200, 255));
        } else {
            p.rgbRed = Clamp(p.rgbRed + rtl::MulDiv(255 - p.rgbRed, 3, 10));
            p.rgbGreen = Clamp(p.rgbGreen + rtl::MulDiv(255 - p.rgbGreen, 3, 10));
            p.rgbBlue = Clamp(p.rgbBlue + rtl::MulDiv(255 - p.rgbBlue, 3, 10));
        }
        break;
    case btmDirty:
        Scale(p, GrayMap);
        // After greying, the button-shadow colour with source alpha 192 is blended over the pixel
        // at constant alpha 238.
        cxBlendFunction(cxColorToRGBQuad(clBtnShadow, 192), p, 238);
        break;
    case btmGrayScale:
        // A plain integer average: (10, 20, 31) gives 61 / 3, which is 20.
        p.rgbRed = p.rgbGreen = p.rgbBlue = static_cast<win::BYTE>((p.rgbRed + p.rgbGreen + p.rgbBlue) / 3);
        break;
    case btmFade:
        Scale(p, FadeMap);
        break;
    case btmDisable:
        Scale(p, DisableMap);
        break;
    case btmCorrectBlend:
        // Only non-transparent pixels reach this point, so transparent ones keep their alpha while
        // every other zero alpha becomes opaque.
        if (p.rgbReserved == 0)
            p.rgbReserved = 255;
        break;
    default:
        break;
    }
}

void TcxBitmap::TransformBitmap(TcxBitmapTransformationMode mode)
{
    if (Empty())
        return;
    const int w = Width(), h = Height();
    // The colours come bottom row first, so index y * w + x is row y from the bottom; that is why
    // CurrentRow counts from the bottom.
    TRGBColors colors = GetBitmapColors();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            currentColumn_ = x;
            currentRow_ = y;
            TransformPixel(colors[static_cast<size_t>(y) * w + x], mode);
        }
    SetBitmapColors(colors);
    Changed();
}

void TcxBitmap::AlphaBlend(TBitmap* destination, const TRect& r, bool smooth, win::BYTE constantAlpha)
{
    cxAlphaBlend(destination, this, r, GetClientRect(), smooth, constantAlpha);
}

void TcxBitmap::DrawHatch(const TcxHatchData& hatch)
{
    if (hatch.Step == 0)
        return;
    hatch_ = hatch;
    TransformBitmap(btmHatch);
}

void TcxBitmap::DrawHatch(TColor color1, TColor color2, int step, win::BYTE alpha1, win::BYTE alpha2)
{
    // The step is stored as a byte, so only 1 to 255 is accepted; any other value draws nothing.
    if (step <= 0 || step > 255)
        return;
    DrawHatch(TcxHatchData { cxColorToRGBQuad(color1, 255), alpha1, cxColorToRGBQuad(color2, 255), alpha2,
        static_cast<win::BYTE>(step) });
}

void TcxBitmap::DrawShadow(TcxBitmap* mask, int s, TColor color, bool inflate)
{
    if (!mask || Empty() || s <= 0)
        return;
    const int w = Width(), h = Height();
    // The shadow bitmap is larger by s on every side and starts opaque white, which Clear paints
    // because that colour's alpha is nonzero. The mask goes in at offset (s, s).
    auto shadow = MakeOwned<TcxBitmap>(w + 2 * s, h + 2 * s, win::RGBQUAD { 255, 255, 255, 255 });
    shadow->CopyBitmap(mask, cxRectBounds(s, s, w, h), cxNullPoint);
    {
        TCanvas* c = shadow->Canvas();
        c->Brush()->SetColor(color);
        win::HDC dc = c->Handle();
        win::HGDIOBJ old = win::SelectObject(dc, c->Brush()->Handle());
        // A raster operation combines the shadow bitmap with itself shifted by (s, s) and with a
        // brush of the shadow colour; the old object is selected back afterwards.
        win::BitBlt(dc, s, s, w + 2 * s, h + 2 * s, dc, 0, 0, 0x200F09);
        win::SelectObject(dc, old);
        c->Refresh();
    }
    // With a background of all zero, CorrectBlend makes opaque every zero-alpha pixel whose colour
    // is not all zero.
    shadow->SetTransparentBkColor({});
    shadow->TransformBitmap(btmCorrectBlend);

    // This bitmap is copied to the origin of a bitmap larger by s to the right and bottom, and
    // then the shadow, read from its point (s, s), is ORed over the whole area.
    auto combined = MakeOwned<TcxBitmap>(w + s, h + s);
    combined->CopyBitmap(this, cxRectBounds(0, 0, w, h), cxNullPoint);
    combined->CopyBitmap(shadow.get(), combined->GetClientRect(), TPoint { s, s }, win::SRCPAINT);
    // Without inflate, the final copy keeps this bitmap's size, so the strip past its right and
    // bottom edges is cut off. The base SetSize skips this class's Clear, whose result the full
    // copy would overwrite anyway.
    if (inflate)
        TcxCustomBitmap::SetSize(w + s, h + s);
    CopyBitmap(combined.get(), win::SRCCOPY);
}

void TcxBitmap::Filter(TcxBitmap* mask)
{
    CopyBitmap(mask, GetClientRect(), cxNullPoint, 0x220326);
}

void TcxBitmap::Invert()
{
    // The bitmap is its own source, so each pixel is replaced by its inverse.
    CopyBitmap(this, win::NOTSRCCOPY);
}

void TcxBitmap::RecoverAlphaChannel(TColor transparentColor)
{
    // The list is replaced, not extended, and the background gets alpha 0. Pixels of that colour
    // therefore stay at alpha 0 while CorrectBlend makes the rest opaque.
    transparentPixels_.Clear();
    transparentPixels_.Add(transparentColor);
    transparentBkColor_ = cxColorToRGBQuad(transparentColor, 0);
    TransformBitmap(btmCorrectBlend);
}

void TcxBitmap::Shade(TcxBitmap* mask)
{
    if (!mask || Empty())
        return;
    {
        win::HDC dc = mask->Canvas()->Handle();
        win::HGDIOBJ old = win::SelectObject(dc, mask->Canvas()->Brush()->Handle());
        // The mask is first inverted with its own brush, which changes the caller's mask.
        win::BitBlt(dc, 0, 0, mask->Width(), mask->Height(), dc, 0, 0, win::PATINVERT);
        win::SelectObject(dc, old);
        mask->Canvas()->Refresh();
    }
    // The inverted mask is copied in shifted one pixel right and down.
    CopyBitmap(mask, cxRectBounds(1, 1, Width(), Height()), cxNullPoint, win::SRCCOPY);
    {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(clBtnShadow);
        win::HDC dc = c->Handle();
        win::HGDIOBJ old = win::SelectObject(dc, c->Brush()->Handle());
        // A raster operation mixes the button-shadow brush with the mask; CorrectBlend then makes
        // opaque the non-transparent pixels left at alpha 0.
        win::BitBlt(dc, 0, 0, Width(), Height(), mask->Canvas()->Handle(), 0, 0, 0xE20746);
        win::SelectObject(dc, old);
        c->Refresh();
    }
    TransformBitmap(btmCorrectBlend);
}

bool TcxBitmap::GetIsAlphaUsed()
{
    // Returns true at the first pixel whose top byte, its alpha, is nonzero; an empty bitmap gives
    // false.
    for (int row = 0; row < Height(); ++row) {
        const uint32_t* line = ScanLine(row);
        for (int x = 0; x < Width(); ++x)
            if (line[x] >> 24)
                return true;
    }
    return false;
}

} // namespace lookandfeel
