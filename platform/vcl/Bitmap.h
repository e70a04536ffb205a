#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/GraphicsImage.h"

#include <cstdint>
#include <span>

namespace vcl {

// Pixels are always kept as 32-bit BGRA (monochrome bitmaps only black and white); the pixel
// format says how the picture is stored in streams and files.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TBitmapHandleType { bmDIB, bmDDB };

class TBitmap;

// The canvas of a bitmap: a memory context with the bitmap selected into it, made on first use.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap)
        : bitmap_(bitmap)
    {
    }
    ~TBitmapCanvas() override;
    // Gives the context back (the bitmap is about to change its handle).
    void FreeContext();

protected:
    void CreateHandle() override;
    // Drawing changes the bitmap.
    void Changed() override;

private:
    TBitmap* bitmap_;
    win::HDC dc_ {};
    win::HGDIOBJ oldBitmap_ {};
};

class TBitmap : public TGraphic {
    VCL_DECLARE_CLASS(TBitmap, TGraphic)

    TBitmap();
    ~TBitmap() override;

    void Assign(const rtl::TPersistent* source) override;

    bool Empty() const override { return width_ == 0 || height_ == 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int width) override { SetSize(width, height_); }
    void SetHeight(int height) override { SetSize(width_, height); }
    // Keeps the part of the picture that still fits; new pixels are black.
    void SetSize(int width, int height);

    TCanvas* Canvas();
    // The HBITMAP; null while the bitmap is empty.
    win::HBITMAP Handle() const { return handle_; }
    // Takes over a bitmap handle (null empties the bitmap).
    void SetHandle(win::HBITMAP handle);
    // Gives up the handle: the caller owns it, the bitmap is empty.
    win::HBITMAP ReleaseHandle();
    TBitmapHandleType HandleType() const { return bmDIB; }
    // The logical palette drawn with the picture on screens of 256 colours or fewer; null (the
    // default) for none. The bitmap owns it and frees it when another is set.
    win::HPALETTE Palette() const { return palette_; }
    void SetPalette(win::HPALETTE palette);
    void SetHandleType(TBitmapHandleType) { }

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return pixelFormat_ == pf1bit; }
    void SetMonochrome(bool monochrome);

    // The colour drawn as transparent: fixed, or (tmAuto) the bottom-left pixel's colour.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);

    // Row y of the picture as 32-bit pixels (0xAARRGGBB); EInvalidGraphic out of range.
    uint32_t* ScanLine(int y);

    void LoadFromStream(rtl::TStream& stream) override;
    void SaveToStream(rtl::TStream& stream) const override;
    // A bitmap of the program's bitmap table (instance ignored: one program); EResNotFound.
    void LoadFromResourceName(win::HINSTANCE instance, const std::string& name);
    // Lets go of the drawing context; the pixels stay.
    void Dormant();
    void FreeImage() { }

protected:
    void Draw(TCanvas* canvas, const win::RECT& rect) override;
    void Changed() override;
    // Streams prefix the BMP bytes with their 32-bit length.
    void ReadData(rtl::TStream& stream) override;
    void WriteData(rtl::TStream& stream) const override;

private:
    friend class TBitmapCanvas;
    void LoadBmp(std::span<const uint8_t> bytes);
    void Replace(win::HBITMAP handle, int width, int height);

    win::HBITMAP handle_ {};
    win::HPALETTE palette_ {};
    int width_ = 0;
    int height_ = 0;
    TPixelFormat pixelFormat_ = pfDevice;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = tmAuto;
    TOwned<TBitmapCanvas> canvas_;
};

// A shared 8 x 8 checkerboard of the two colours (background where column and row are both even
// or both odd), made once per pair and kept for the program's life: do not free it.
TBitmap* AllocPatternBitmap(TColor bkColor, TColor fgColor);

} // namespace vcl

VCL_ENUM_NAMES(vcl::TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit",
    "pf32bit", "pfCustom")
VCL_ENUM_NAMES(vcl::TTransparentMode, "tmAuto", "tmFixed")
