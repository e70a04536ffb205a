/*
 * Implements bitmap objects and the bitmap entry points over a shared 32-bit Surface. The creation
 * functions check size and format, build a gdi::Bitmap of kind Device, Monochrome or DibSection,
 * and register it with ObjectTable to obtain its HBITMAP. Monochrome bitmaps hold only kMonoBlack
 * or kMonoWhite pixels. The packed 1-bpp layout, with rows padded to 16 bits, appears only where
 * bits cross the boundary: CreateBitmap, GetBitmapBits, SetBitmapBits and Describe.
 */
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/base/Kernel.h"

#include <cstring>

namespace gdi {

Bitmap::Bitmap(int width, int height, Kind kind, Surface::Order order)
    : surface_(std::make_shared<Surface>(width, height, order))
    , kind_(kind)
{
}

int Bitmap::Describe(int size, void* buffer) const
{
    win::BITMAP bm;
    bm.bmWidth = surface_->Width();
    bm.bmHeight = surface_->Height();
    bm.bmBitsPixel = static_cast<win::WORD>(BitsPerPixel());
    // Monochrome rows are padded to 16 bits, so a width of 17 gives (17+15)/16*2 = 4 bytes. Colour
    // rows take 4 bytes per pixel.
    bm.bmWidthBytes = Monochrome() ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
    if (kind_ == Kind::DibSection)
        bm.bmBits = const_cast<void*>(surface_->Bits()); // DIB sections show their pixels
    // A DIBSECTION record is written only for DIB sections whose caller's buffer can hold one.
    // Every other case gets the plain BITMAP record.
    if (kind_ != Kind::DibSection || size < static_cast<int>(sizeof(win::DIBSECTION)))
        return DescribeRecord(&bm, sizeof bm, size, buffer);
    win::DIBSECTION ds;
    ds.dsBm = bm;
    ds.dsBmih.biWidth = bm.bmWidth;
    // A positive height marks bottom-up rows and a negative height marks top-down rows, the same
    // convention CreateDIBSection reads.
    ds.dsBmih.biHeight = surface_->RowOrder() == Surface::Order::BottomUp ? bm.bmHeight : -bm.bmHeight;
    ds.dsBmih.biBitCount = 32;
    ds.dsBmih.biSizeImage = static_cast<win::DWORD>(bm.bmWidth) * static_cast<win::DWORD>(bm.bmHeight) * 4;
    return DescribeRecord(&ds, sizeof ds, size, buffer);
}

Pixel MonoFromColor(Pixel p)
{
    // Sums the three low colour channels. With the threshold of 384, (128,128,128) sums to 384 and
    // becomes white, while (127,128,128) sums to 383 and becomes black.
    const int sum
        = static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF) + static_cast<int>(p & 0xFF);
    return sum >= 384 ? kMonoWhite : kMonoBlack;
}

} // namespace gdi

namespace win {

namespace {

bool SizeOk(int width, int height)
{
    // Both dimensions must be in 1..16384, so negative sizes fail here too.
    return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

HBITMAP AddBitmap(std::unique_ptr<gdi::Bitmap> b)
{
    return HBITMAP(gdi::ObjectTable::Add(std::move(b)));
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width == 0 || height == 0) {
        // A zero-sized bitmap is the 1x1 monochrome stock bitmap.
        width = height = 1;
        bitsPerPixel = 1;
    }
    // Only one plane and depths of 1, 24 or 32 are accepted. Anything else fails with
    // ERROR_INVALID_PARAMETER and a null handle.
    if (!SizeOk(width, height) || planes != 1
        || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const bool mono = bitsPerPixel == 1;
    auto bmp = std::make_unique<gdi::Bitmap>(
        width, height, mono ? gdi::Bitmap::Kind::Monochrome : gdi::Bitmap::Kind::Device);
    if (bits) {
        const auto* src = static_cast<const uint8_t*>(bits);
        gdi::Surface& s = bmp->Pixels();
        // Gives the source row stride: 16-bit padding for 1 bpp, and whole bytes rounded up to an
        // even count otherwise. For example, 24 bpp at width 5 gives 15 bytes, rounded up to 16.
        const size_t rowBytes = mono ? ((static_cast<size_t>(width) + 15) / 16) * 2
                                     : ((static_cast<size_t>(width) * bitsPerPixel / 8 + 1) / 2) * 2;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = src + rowBytes * static_cast<size_t>(y);
            for (int x = 0; x < width; ++x) {
                if (mono)
                    s.At(x, y) = (row[x / 8] & (0x80 >> (x % 8))) ? gdi::kMonoWhite : gdi::kMonoBlack;
                else if (bitsPerPixel == 24)
                    s.At(x, y) = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
                else
                    std::memcpy(&s.At(x, y), row + x * 4, 4);
            }
        }
    }
    return AddBitmap(std::move(bmp));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    if (!d) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    // A zero size yields the 1x1 monochrome bitmap. A monochrome DC gets a monochrome bitmap, and
    // any other DC gets a 32-bit one.
    if (width == 0 || height == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    if (d->Monochrome())
        return CreateBitmap(width, height, 1, 1, nullptr);
    return CreateBitmap(width, height, 1, 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared first so that every failure path leaves *bits null.
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // INT32_MIN is rejected because negating it overflows.
    if (h.biHeight == INT32_MIN || !SizeOk(h.biWidth, height) || h.biPlanes != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    bool ok = h.biBitCount == 32 && h.biCompression == BI_RGB;
    // BI_BITFIELDS is accepted only when the three masks stored at bmiColors are exactly the
    // standard 32-bit layout. Any other format fails with ERROR_NOT_SUPPORTED.
    if (h.biBitCount == 32 && h.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, info->bmiColors, sizeof masks);
        ok = masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
    }
    if (!ok) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return {};
    }
    auto bmp = std::make_unique<gdi::Bitmap>(h.biWidth, height, gdi::Bitmap::Kind::DibSection,
        h.biHeight > 0 ? gdi::Surface::Order::BottomUp : gdi::Surface::Order::TopDown);
    // Points straight at the bitmap's pixel storage, so writes through it change the bitmap.
    if (bits)
        *bits = bmp->Pixels().Bits();
    return AddBitmap(std::move(bmp));
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    auto* b = gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap);
    if (!b || size < 0 || !bits)
        return 0;
    const gdi::Surface& s = b->Pixels();
    auto* out = static_cast<uint8_t*>(bits);
    LONG written = 0;
    if (b->Monochrome()) {
        const LONG rowBytes = ((s.Width() + 15) / 16) * 2;
        // Only whole rows that fit in size are written, and the result is the byte count. For
        // example, a 10x4 colour bitmap with size 100 has 40-byte rows, so two rows are copied and
        // 80 is returned.
        for (int y = 0; y < s.Height() && written + rowBytes <= size; ++y, written += rowBytes) {
            // The row is zeroed because pixel bits are then OR-ed into it. Any nonzero colour sets
            // a bit.
            std::memset(out + written, 0, static_cast<size_t>(rowBytes));
            for (int x = 0; x < s.Width(); ++x)
                if (s.At(x, y) & 0xFFFFFF)
                    out[written + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        return written;
    }
    const LONG rowBytes = s.Width() * 4;
    for (int y = 0; y < s.Height() && written + rowBytes <= size; ++y, written += rowBytes)
        std::memcpy(out + written, s.Row(y), static_cast<size_t>(rowBytes));
    return written;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    auto* b = gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap);
    if (!b || !bits)
        return 0;
    gdi::Surface& s = b->Pixels();
    const auto* in = static_cast<const uint8_t*>(bits);
    LONG read = 0;
    if (b->Monochrome()) {
        const LONG rowBytes = ((s.Width() + 15) / 16) * 2;
        // Mirrors GetBitmapBits: it reads whole rows while they fit in size and returns the bytes
        // consumed.
        for (int y = 0; y < s.Height() && static_cast<DWORD>(read + rowBytes) <= size; ++y, read += rowBytes)
            for (int x = 0; x < s.Width(); ++x)
                s.At(x, y) = (in[read + x / 8] & (0x80 >> (x % 8))) ? gdi::kMonoWhite : gdi::kMonoBlack;
        return read;
    }
    const LONG rowBytes = s.Width() * 4;
    for (int y = 0; y < s.Height() && static_cast<DWORD>(read + rowBytes) <= size; ++y, read += rowBytes)
        std::memcpy(s.Row(y), in + read, static_cast<size_t>(rowBytes));
    return read;
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size)
{
    if (!gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap) || !size)
        return FALSE;
    *size = {};
    return TRUE;
}

} // namespace win
