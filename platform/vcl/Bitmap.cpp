/*
 * Implements TBitmap over a GDI bitmap handle whose pixels are reached through the gdi object
 * table, together with the canvas that draws on it through a memory DC. handle_, width_ and
 * height_ change together through Replace, which first has the canvas release its DC. Pictures
 * come in as BMP bytes from streams, named resources or length-prefixed form data, and go out the
 * same way. AllocPatternBitmap keeps one shared 8 by 8 checker per colour pair.
 */
#include "platform/vcl/Bitmap.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/classes/ClassFactory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace vcl {

VCL_IMPLEMENT_CLASS(TBitmap)

namespace {

gdi::Bitmap* BitmapOf(win::HBITMAP handle)
{
    // A null handle gives nullptr without a table lookup.
    return handle == win::HBITMAP() ? nullptr : gdi::ObjectTable::FindAs<gdi::Bitmap>(handle);
}

void CopyPixels(const gdi::Surface& from, gdi::Surface& to)
{
    // Copies only the overlap of the two surfaces, so growing keeps the old pixels at the top left
    // and shrinking crops them; e.g. 10x10 into 20x5 copies 10x5.
    const int w = std::min(from.Width(), to.Width());
    const int h = std::min(from.Height(), to.Height());
    for (int y = 0; y < h; ++y)
        std::memcpy(to.Row(y), from.Row(y), static_cast<size_t>(w) * sizeof(gdi::Pixel));
}

win::HBITMAP NewBitmap(int width, int height, bool monochrome)
{
    // Only 1 or 32 bits per pixel are created; other pixel formats are kept in pixelFormat_ and
    // used when saving.
    return win::CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr);
}

int BitCountOf(TPixelFormat format)
{
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf32bit:
        return 32;
    default:
        // The file writer has no 15- or 16-bit form; 24 bits keep every colour of those.
        return 24;
    }
}

TPixelFormat FormatOfBitCount(int bits)
{
    switch (bits) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        return pf16bit;
    case 24:
        return pf24bit;
    case 32:
        return pf32bit;
    default:
        return pfDevice;
    }
}

} // namespace

TBitmapCanvas::~TBitmapCanvas()
{
    FreeContext();
}

void TBitmapCanvas::CreateHandle()
{
    // The memory DC is created once and kept until FreeContext. The bitmap is selected into it
    // only if there is one, and the object it replaces is remembered so it can be put back.
    if (dc_ == win::HDC())
        dc_ = win::CreateCompatibleDC(win::HDC());
    if (bitmap_->handle_ != win::HBITMAP())
        oldBitmap_ = win::SelectObject(dc_, bitmap_->handle_);
    SetHandle(dc_);
}

void TBitmapCanvas::Changed()
{
    bitmap_->Changed();
    TCanvas::Changed();
}

void TBitmapCanvas::FreeContext()
{
    if (dc_ == win::HDC())
        return;
    // The canvas lets go of the DC and the original object is selected back before the DC is
    // deleted.
    SetHandle(win::HDC());
    if (oldBitmap_ != win::HGDIOBJ())
        win::SelectObject(dc_, oldBitmap_);
    oldBitmap_ = win::HGDIOBJ();
    win::DeleteDC(dc_);
    dc_ = win::HDC();
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap()
{
    // The canvas goes first, so its DC gives up the bitmap before the bitmap is deleted.
    canvas_.reset();
    if (handle_ != win::HBITMAP())
        win::DeleteObject(handle_);
    if (palette_ != win::HPALETTE())
        win::DeleteObject(palette_);
}

void TBitmap::SetPalette(win::HPALETTE palette)
{
    if (palette == palette_)
        return;
    // The bitmap owns its palette: the old one is deleted when it is replaced.
    if (palette_ != win::HPALETTE())
        win::DeleteObject(palette_);
    palette_ = palette;
    Changed();
}

void TBitmap::Replace(win::HBITMAP handle, int width, int height)
{
    // The canvas's DC must release the old bitmap before that bitmap is deleted.
    if (canvas_)
        canvas_->FreeContext();
    if (handle_ != win::HBITMAP())
        win::DeleteObject(handle_);
    handle_ = handle;
    width_ = width;
    height_ = height;
}

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes count as 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    win::HBITMAP fresh {};
    // Either side at 0 leaves no GDI bitmap; e.g. SetSize(16, 0) stores 16 by 0 with a null
    // handle, and SetSize(16, 16) then makes a fresh 16 by 16 bitmap with nothing to copy.
    if (width > 0 && height > 0) {
        fresh = NewBitmap(width, height, Monochrome());
        if (gdi::Bitmap* old = BitmapOf(handle_))
            CopyPixels(old->Pixels(), BitmapOf(fresh)->Pixels());
    }
    // An empty bitmap still keeps the side it was given, so that setting the width and then the
    // height (or the other way round) makes the picture.
    Replace(fresh, width, height);
    Changed();
}

TCanvas* TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = MakeOwned<TBitmapCanvas>(this);
    return canvas_.get();
}

void TBitmap::SetHandle(win::HBITMAP handle)
{
    if (handle == handle_)
        return;
    gdi::Bitmap* b = BitmapOf(handle);
    // A handle the table does not know as a bitmap is refused before anything changes; a null
    // handle empties the bitmap.
    if (handle != win::HBITMAP() && !b)
        throw EInvalidGraphic("Bitmap image is not valid");
    Replace(handle, b ? b->Pixels().Width() : 0, b ? b->Pixels().Height() : 0);
    // The format follows the handle only for monochrome: a colour handle replacing a 1-bit one
    // resets it to pfDevice, and other formats are kept.
    if (b && b->Monochrome())
        pixelFormat_ = pf1bit;
    else if (pixelFormat_ == pf1bit)
        pixelFormat_ = pfDevice;
    Changed();
}

win::HBITMAP TBitmap::ReleaseHandle()
{
    if (canvas_)
        canvas_->FreeContext();
    // The caller takes over the handle: the bitmap forgets it, becomes 0 by 0 and will not delete
    // it.
    win::HBITMAP h = handle_;
    handle_ = win::HBITMAP();
    width_ = height_ = 0;
    Changed();
    return h;
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == pixelFormat_)
        return;
    const bool toMono = format == pf1bit;
    const bool wasMono = Monochrome();
    pixelFormat_ = format;
    // Only a change across the 1-bit boundary recreates the pixels; e.g. pf8bit to pf24bit just
    // records the new format.
    if (toMono != wasMono && !Empty()) {
        // Convert the pixels: through a blit, as GDI maps colours to and from monochrome.
        win::HBITMAP fresh = NewBitmap(width_, height_, toMono);
        win::HDC from = win::CreateCompatibleDC(win::HDC());
        win::HDC to = win::CreateCompatibleDC(win::HDC());
        // The canvas's DC must drop the old bitmap before it is selected into another DC, since a
        // GDI bitmap can be selected into only one DC at a time.
        if (canvas_)
            canvas_->FreeContext();
        win::HGDIOBJ oldFrom = win::SelectObject(from, handle_);
        win::HGDIOBJ oldTo = win::SelectObject(to, fresh);
        win::BitBlt(to, 0, 0, width_, height_, from, 0, 0, win::SRCCOPY);
        win::SelectObject(from, oldFrom);
        win::SelectObject(to, oldTo);
        win::DeleteDC(from);
        win::DeleteDC(to);
        Replace(fresh, width_, height_);
    }
    Changed();
}

void TBitmap::SetMonochrome(bool monochrome)
{
    if (monochrome != Monochrome())
        SetPixelFormat(monochrome ? pf1bit : pfDevice);
}

TColor TBitmap::TransparentColor() const
{
    // A fixed mode still falls back to the automatic colour when its colour is clDefault.
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault)
        return transparentColor_;
    // The automatic colour: the bottom-left pixel, marked as taken from the picture.
    if (const gdi::Bitmap* b = BitmapOf(handle_))
        return static_cast<TColor>(gdi::ColorFromPixel(b->Pixels().At(0, height_ - 1)) | 0x02000000u);
    return clDefault;
}

void TBitmap::SetTransparentColor(TColor color)
{
    // clDefault means automatic mode and any other colour means fixed; a call that changes neither
    // skips Changed.
    if (color == transparentColor_ && transparentMode_ == (color == clDefault ? tmAuto : tmFixed))
        return;
    transparentColor_ = color;
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode)
{
    if (mode == transparentMode_)
        return;
    if (mode == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(TransparentColor());
}

uint32_t* TBitmap::ScanLine(int y)
{
    gdi::Bitmap* b = BitmapOf(handle_);
    // Rows run from 0 to height_ - 1; an empty bitmap throws for every y.
    if (!b || y < 0 || y >= height_)
        throw EInvalidGraphic("Scan line index out of range");
    // Pending GDI drawing through the canvas is flushed so the returned row shows it.
    if (canvas_ && canvas_->HandleAllocated())
        win::GdiFlush();
    return b->Pixels().Row(y);
}

void TBitmap::LoadBmp(std::span<const uint8_t> bytes)
{
    // An empty bitmap saves no bytes at all; reading them back gives it again.
    if (bytes.empty()) {
        Replace(win::HBITMAP(), 0, 0);
        Changed();
        return;
    }
    gdi::BmpImage image;
    try {
        image = gdi::ReadBmp(bytes.data(), bytes.size());
    } catch (const gdi::DibError& e) {
        throw EInvalidGraphic(std::string("Bitmap image is not valid: ") + e.what());
    }
    const bool mono = image.bitCount == 1;
    win::HBITMAP fresh = NewBitmap(image.pixels->Width(), image.pixels->Height(), mono);
    gdi::Surface& to = BitmapOf(fresh)->Pixels();
    CopyPixels(*image.pixels, to);
    // A 1-bit file is held in a monochrome bitmap, so each copied colour is mapped to its
    // monochrome pixel.
    if (mono)
        for (int y = 0; y < to.Height(); ++y)
            for (int x = 0; x < to.Width(); ++x)
                to.At(x, y) = gdi::MonoFromColor(to.At(x, y));
    // The file's bit count is kept, so saving writes the same depth when the pixels allow it.
    pixelFormat_ = FormatOfBitCount(image.bitCount);
    Replace(fresh, to.Width(), to.Height());
    Changed();
}

void TBitmap::LoadFromStream(rtl::TStream& stream)
{
    const std::string bytes = stream.ReadRest();
    LoadBmp({ reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() });
}

void TBitmap::SaveToStream(rtl::TStream& stream) const
{
    const gdi::Bitmap* b = BitmapOf(handle_);
    if (!b)
        return;
    std::vector<uint8_t> bytes;
    try {
        bytes = gdi::WriteBmp(b->Pixels(), BitCountOf(pixelFormat_));
    } catch (const gdi::DibError&) {
        // More colours than the palette of the format holds: keep them all.
        bytes = gdi::WriteBmp(b->Pixels(), 24);
    }
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TBitmap::LoadFromResourceName(win::HINSTANCE, const std::string& name)
{
    const auto bytes = gdi::FindNamedBitmap(name);
    if (bytes.empty())
        throw EResNotFound("Resource " + name + " not found");
    LoadBmp(bytes);
}

void TBitmap::Dormant()
{
    if (canvas_)
        canvas_->FreeContext();
}

void TBitmap::Assign(const rtl::TPersistent* source)
{
    if (source == this)
        return;
    // A null source empties the bitmap.
    if (!source) {
        Replace(win::HBITMAP(), 0, 0);
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<const TBitmap*>(source)) {
        win::HBITMAP fresh {};
        if (const gdi::Bitmap* from = BitmapOf(b->handle_)) {
            // The pixels are copied into a new handle, so the two bitmaps never share a GDI
            // object; a source without pixels gives a null handle but keeps its size.
            fresh = NewBitmap(b->width_, b->height_, from->Monochrome());
            CopyPixels(from->Pixels(), BitmapOf(fresh)->Pixels());
        }
        pixelFormat_ = b->pixelFormat_;
        transparentColor_ = b->transparentColor_;
        transparentMode_ = b->transparentMode_;
        inherited::SetTransparent(b->Transparent());
        Replace(fresh, b->width_, b->height_);
        Changed();
        return;
    }
    inherited::Assign(source);
}

void TBitmap::Draw(TCanvas* canvas, const win::RECT& r)
{
    if (Empty())
        return;
    win::HDC src = Canvas()->Handle();
    win::HDC dest = canvas->Handle();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Transparent bitmaps are stretched with the transparent colour left out; others are stretched
    // with the destination canvas's CopyMode raster operation.
    if (Transparent())
        win::TransparentBlt(
            dest, r.left, r.top, w, h, src, 0, 0, width_, height_, ColorToRGB(TransparentColor()));
    else
        win::StretchBlt(dest, r.left, r.top, w, h, src, 0, 0, width_, height_, canvas->CopyMode());
}

void TBitmap::Changed()
{
    inherited::Changed();
}

void TBitmap::ReadData(rtl::TStream& stream)
{
    uint32_t size = 0;
    stream.ReadBuffer(&size, sizeof size);
    // The length prefix is checked against the bytes left before any buffer is allocated; e.g. a
    // prefix of 1000 with 200 bytes left throws.
    if (size > stream.Size() - stream.Position())
        throw EInvalidGraphic("Bitmap image is not valid: the data is shorter than its length says");
    std::vector<uint8_t> bytes(size);
    stream.ReadBuffer(bytes.data(), size);
    LoadBmp(bytes);
}

void TBitmap::WriteData(rtl::TStream& stream) const
{
    rtl::TMemoryStream bmp;
    SaveToStream(bmp);
    // Form data is a 32-bit byte count followed by the BMP bytes, the layout ReadData expects; an
    // empty bitmap writes a count of 0.
    const uint32_t size = static_cast<uint32_t>(bmp.Size());
    stream.WriteBuffer(&size, sizeof size);
    stream.WriteBuffer(bmp.Memory(), size);
}

TBitmap* AllocPatternBitmap(TColor bkColor, TColor fgColor)
{
    // Cached for the program's whole run, one per background and foreground pair; the map owns the
    // bitmaps and callers only get a pointer.
    static std::map<std::pair<TColor, TColor>, TOwned<TBitmap>> patterns;
    TOwned<TBitmap>& pattern = patterns[{ bkColor, fgColor }];
    if (!pattern) {
        pattern = MakeOwned<TBitmap>();
        pattern->SetSize(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern->Canvas()->SetPixels(x, y, (x + y) % 2 == 0 ? bkColor : fgColor);
    }
    return pattern.get();
}

} // namespace vcl
