#pragma once

// The library's bitmaps. TcxCustomBitmap adds to the framework's bitmap a TcxCanvas of its own,
// update locking (changes while locked are reported once, at EndUpdate) and an optional packed
// form-resource format ("XDBM", see cxPackedBitmapData.h). TcxBitmap is always 32-bit with an
// alpha channel, knows which colours count as transparent, and offers the per-pixel
// transformations behind the disabled, faded, grey, dingy and shadowed looks of glyphs.
//
// Created with vcl::Create / vcl::MakeOwned (Initialize runs from AfterConstruction).
// User-interface thread only.

#include "lookandfeel/cxBlend.h"
#include "lookandfeel/cxCanvas.h"
#include "platform/vcl/Bitmap.h"

#include <memory>
#include <vector>

namespace lookandfeel {

class TcxCustomBitmap : public vcl::TBitmap {
    VCL_DECLARE_CLASS(TcxCustomBitmap, vcl::TBitmap)

    TcxCustomBitmap();
    explicit TcxCustomBitmap(const TRect& r, vcl::TPixelFormat format = vcl::pf24bit);
    TcxCustomBitmap(int width, int height, vcl::TPixelFormat format = vcl::pf24bit);
    ~TcxCustomBitmap() override;

    void AfterConstruction() override;

    TcxCanvas* cxCanvas() const noexcept { return cxCanvas_.get(); }
    bool CompressData() const noexcept { return compressData_; }
    void SetCompressData(bool value) { compressData_ = value; }

    void BeginUpdate() { ++lockCount_; }
    // Closes one level; reports a change when forced or when one happened while locked.
    void EndUpdate(bool forceUpdate = true);
    bool ChangeLocked() const noexcept { return lockCount_ > 0; }

    virtual void SetSize(int width, int height);
    // Fills with black.
    virtual void Clear();
    void CopyBitmap(vcl::TBitmap* source, win::DWORD rop = win::SRCCOPY);
    void CopyBitmap(vcl::TBitmap* source, const TRect& destRect, const TPoint& sourcePoint, win::DWORD rop = win::SRCCOPY);
    void Rotate(TcxRotationAngle angle, bool flipVertically = false);
    TRect GetClientRect() const { return { 0, 0, Width(), Height() }; }

protected:
    friend class TcxImageList;
    virtual void Initialize(int width, int height, vcl::TPixelFormat format);
    virtual void Update() { }
    void Changed() override;
    void ReadData(rtl::TStream& stream) override;
    void WriteData(rtl::TStream& stream) const override;

private:
    std::unique_ptr<TcxCanvas> cxCanvas_;
    bool compressData_ = false;
    int lockCount_ = 0;
    bool changedWhileLocked_ = false;
    int initWidth_, initHeight_;
    vcl::TPixelFormat initFormat_;
};

enum TcxBitmapTransformationMode {
    btmDingy,
    btmDirty,
    btmGrayScale,
    btmSetOpaque,
    btmMakeMask,
    btmFade,
    btmDisable,
    btmCorrectBlend,
    btmHatch,
    btmClear,
    btmResetAlpha
};

struct TcxHatchData {
    win::RGBQUAD Color1;
    win::BYTE Alpha1;
    win::RGBQUAD Color2;
    win::BYTE Alpha2;
    win::BYTE Step;
};

// The colours (RGB, alpha ignored) that count as transparent.
class TcxColorList {
public:
    void Add(vcl::TColor color);
    void Clear() { colors_.clear(); }
    int Count() const { return static_cast<int>(colors_.size()); }
    bool Contains(const win::RGBQUAD& pixel) const;

private:
    std::vector<win::RGBQUAD> colors_;
};

class TcxBitmap : public TcxCustomBitmap {
    VCL_DECLARE_CLASS(TcxBitmap, TcxCustomBitmap)

    TcxBitmap();
    TcxBitmap(int width, int height);
    explicit TcxBitmap(const TRect& r);
    TcxBitmap(int width, int height, const win::RGBQUAD& transparentBkColor);

    void SetSize(int width, int height) override;
    // Every pixel the transparent background colour when that has an alpha, else black.
    void Clear() override;

    const win::RGBQUAD& TransparentBkColor() const noexcept { return transparentBkColor_; }
    void SetTransparentBkColor(const win::RGBQUAD& color) { transparentBkColor_ = color; }
    TcxColorList& TransparentPixels() noexcept { return transparentPixels_; }

    TRGBColors GetBitmapColors() { return GetBitmapBits(this, false); }
    void SetBitmapColors(TRGBColors& colors) { SetBitmapBits(this, colors, false); }
    void TransformBitmap(TcxBitmapTransformationMode mode);
    // Blends the whole bitmap into the rectangle of the destination.
    void AlphaBlend(vcl::TBitmap* destination, const TRect& r, bool smooth, win::BYTE constantAlpha = 255);
    // Cells of `step` pixels alternating between the two colours from the bottom-left pixel; a
    // step of 0 draws nothing.
    void DrawHatch(const TcxHatchData& hatch);
    void DrawHatch(vcl::TColor color1, vcl::TColor color2, int step, win::BYTE alpha1, win::BYTE alpha2);
    void DrawShadow(TcxBitmap* mask, int shadowSize, vcl::TColor color = vcl::clBtnShadow, bool inflate = false);
    // Clears (all zero) the pixels where the mask is white.
    void Filter(TcxBitmap* mask);
    void Invert();
    void MakeOpaque() { TransformBitmap(btmSetOpaque); }
    // The colour becomes the only transparent colour and every other pixel opaque.
    void RecoverAlphaChannel(vcl::TColor transparentColor);
    void Shade(TcxBitmap* mask);
    bool GetIsAlphaUsed();
    bool IsColorTransparent(const win::RGBQUAD& pixel) const;

    // The column and row (from the bottom) of the pixel a running transformation is at.
    int CurrentColumn() const noexcept { return currentColumn_; }
    int CurrentRow() const noexcept { return currentRow_; }

protected:
    void Initialize(int width, int height, vcl::TPixelFormat format) override;

private:
    void TransformPixel(win::RGBQUAD& pixel, TcxBitmapTransformationMode mode);

    win::RGBQUAD transparentBkColor_ {};
    TcxColorList transparentPixels_;
    int currentColumn_ = 0;
    int currentRow_ = 0;
    TcxHatchData hatch_ {};
};

} // namespace lookandfeel
