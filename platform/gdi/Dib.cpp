/*
 * Converts device-independent bitmap layouts to and from 32-bit pixel surfaces and implements
 * GetDIBits, SetDIBits and StretchDIBits on top. ParseDibHeader reads a packed header from raw
 * bytes and FormatOf reads a BITMAPINFO; both fill a DibFormat and run CheckFormat, which throws
 * DibError on anything unsupported. DecodeDib unpacks rows into a surface and EncodeDib packs a
 * surface into rows, flipping bottom-up layouts both ways. The win functions catch DibError, set
 * ERROR_INVALID_PARAMETER and return 0.
 */
#include "platform/gdi/Dib.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LittleEndian.h"
#include "platform/base/Kernel.h"

#include <bit>
#include <climits>
#include <cstring>

namespace gdi {

namespace {

constexpr int kMaxDibSide = 16384;

// Scales a masked field to 8 bits.
uint32_t Field(uint32_t value, uint32_t mask)
{
    // A zero mask yields zero. The field is shifted down to bit 0; wider fields keep their top 8
    // bits, narrower ones are scaled, so with mask 0x7C00 a value of 16 gives (16*255+15)/31 =
    // 132.
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t v = (value & mask) >> shift;
    if (bits >= 8)
        return v >> (bits - 8);
    // Spread a short field over 8 bits (31 -> 255).
    const uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

// After the trailing zeros are shifted out a single run is 2^k-1, and adding 1 clears every bit of
// it: 0x7C00 becomes 0x1F and 0x1F & 0x20 is 0, while 0b101 & 0b110 leaves a bit and is rejected.
bool MaskOk(uint32_t m)
{
    // A mask is one run of bits.
    return m == 0 || ((m >> std::countr_zero(m)) & ((m >> std::countr_zero(m)) + 1)) == 0;
}

void CheckFormat(DibFormat& f, bool explicitMasks)
{
    // Zero and negative sizes fail here as well.
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxDibSide || f.height > kMaxDibSide)
        throw DibError("Bitmap size out of range");
    switch (f.compression) {
    case win::BI_RGB:
        if (f.bitCount != 1 && f.bitCount != 4 && f.bitCount != 8 && f.bitCount != 16 && f.bitCount != 24
            && f.bitCount != 32)
            throw DibError("Unsupported bitmap depth " + std::to_string(f.bitCount));
        // Plain 16-bit pixels are 5-5-5 with red highest; these masks let DecodeDib treat them as
        // bit fields.
        if (f.bitCount == 16) {
            f.masks[0] = 0x7C00;
            f.masks[1] = 0x03E0;
            f.masks[2] = 0x001F;
        }
        break;
    case win::BI_BITFIELDS:
        if (f.bitCount != 16 && f.bitCount != 32)
            throw DibError("Bit fields need 16 or 32 bits per pixel");
        if (!explicitMasks)
            throw DibError("Bit fields without masks");
        // Every mask must be one run, and 16-bit masks must fit in the pixel.
        for (uint32_t m : f.masks)
            if (!MaskOk(m) || (f.bitCount == 16 && m > 0xFFFF))
                throw DibError("Bad bit-field mask");
        break;
    case win::BI_RLE4:
    case win::BI_RLE8:
        throw DibError("RLE-compressed bitmaps are not supported");
    default:
        throw DibError("Unsupported bitmap compression " + std::to_string(f.compression));
    }
}

} // namespace

DibFormat ParseDibHeader(const uint8_t* data, size_t size, size_t* used)
{
    if (size < 4)
        throw DibError("Bitmap header is truncated");
    const uint32_t headerSize = Read32(data);
    DibFormat f;
    size_t pos = 0;
    bool core = false;
    // A 12-byte header is the old core form with unsigned 16-bit sizes and no compression field;
    // it goes on to the code after this chain.
    if (headerSize == 12) {
        if (size < 12)
            throw DibError("Bitmap header is truncated");
        core = true;
        f.width = Read16(data + 4);
        f.height = Read16(data + 6);
        if (Read16(data + 8) != 1)
            throw DibError("Bitmap must have one plane");
        f.bitCount = Read16(data + 10);
        pos = 12;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108
        || headerSize == 124) {
        if (size < headerSize)
            throw DibError("Bitmap header is truncated");
        const int32_t w = static_cast<int32_t>(Read32(data + 4));
        const int32_t h = static_cast<int32_t>(Read32(data + 8));
        if (Read16(data + 12) != 1)
            throw DibError("Bitmap must have one plane");
        f.bitCount = Read16(data + 14);
        f.compression = Read32(data + 16);
        // A negative height marks a top-down picture; INT32_MIN is refused because negating it
        // overflows.
        if (h == INT32_MIN)
            throw DibError("Bitmap size out of range");
        f.width = w;
        f.bottomUp = h > 0;
        f.height = h < 0 ? -h : h;
        pos = headerSize;
        uint32_t colorsUsed = Read32(data + 32);
        bool explicitMasks = false;
        if (f.compression == win::BI_BITFIELDS) {
            // Headers of 52 bytes or more carry the masks inside; a 40-byte header is followed by
            // three mask words, which count toward the bytes used.
            if (headerSize >= 52) {
                for (int i = 0; i < 3; ++i)
                    f.masks[i] = Read32(data + 40 + 4 * i);
                if (headerSize >= 56)
                    f.masks[3] = Read32(data + 52);
            } else {
                if (size < pos + 12)
                    throw DibError("Bitmap masks are truncated");
                for (int i = 0; i < 3; ++i)
                    f.masks[i] = Read32(data + pos + 4 * i);
                pos += 12;
            }
            explicitMasks = true;
        }
        CheckFormat(f, explicitMasks);
        if (f.bitCount <= 8) {
            // A count of 0, or one above 2^bitCount, means a full table: an 8-bit picture then
            // reads 256 entries of 4 bytes.
            const uint32_t max = 1u << f.bitCount;
            if (colorsUsed == 0 || colorsUsed > max)
                colorsUsed = max;
            if (size < pos || (size - pos) / 4 < colorsUsed)
                throw DibError("Bitmap colour table is truncated");
            for (uint32_t i = 0; i < colorsUsed; ++i) {
                const uint8_t* q = data + pos + 4 * i;
                // Entries are blue, green, red bytes, packed with blue lowest.
                f.palette.push_back(q[0] | (q[1] << 8) | (q[2] << 16));
            }
            pos += 4 * static_cast<size_t>(colorsUsed);
        }
        *used = pos;
        // *used points past header, masks and colour table, where the pixels begin.
        return f;
    } else {
        throw DibError("Unknown bitmap header size " + std::to_string(headerSize));
    }
    // The old core header: three-byte colour entries.
    (void)core;
    // Reached only from the core branch, since the longer headers return above; its table is
    // always full, at 3 bytes per entry.
    CheckFormat(f, false);
    if (f.bitCount <= 8) {
        const size_t n = size_t(1) << f.bitCount;
        if ((size - pos) / 3 < n)
            throw DibError("Bitmap colour table is truncated");
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* q = data + pos + 3 * i;
            f.palette.push_back(q[0] | (q[1] << 8) | (q[2] << 16));
        }
        pos += 3 * n;
    }
    *used = pos;
    return f;
}

DibFormat FormatOf(const win::BITMAPINFO& info)
{
    const win::BITMAPINFOHEADER& h = info.bmiHeader;
    DibFormat f;
    if (h.biHeight == INT32_MIN)
        throw DibError("Bitmap size out of range");
    f.width = h.biWidth;
    f.bottomUp = h.biHeight > 0;
    f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f.bitCount = h.biBitCount;
    f.compression = h.biCompression;
    if (h.biPlanes != 1)
        throw DibError("Bitmap must have one plane");
    bool explicitMasks = false;
    if (f.compression == win::BI_BITFIELDS) {
        // Bit-field masks sit in the first three colour entries; the alpha mask is never taken
        // from here.
        std::memcpy(f.masks, info.bmiColors, 12);
        explicitMasks = true;
    }
    CheckFormat(f, explicitMasks);
    if (f.bitCount <= 8) {
        // info must be followed by at least n colour entries, n found as in ParseDibHeader.
        uint32_t n = h.biClrUsed;
        const uint32_t max = 1u << f.bitCount;
        if (n == 0 || n > max)
            n = max;
        for (uint32_t i = 0; i < n; ++i) {
            const win::RGBQUAD& q = info.bmiColors[i];
            f.palette.push_back(q.rgbBlue | (q.rgbGreen << 8) | (q.rgbRed << 16));
        }
    }
    return f;
}

void DecodeDib(const DibFormat& f, const uint8_t* bits, Surface& out)
{
    // out must hold width by height pixels. With bottom-up rows, source row 0 lands on the last
    // surface row: height 4 puts it at y 3.
    const size_t stride = f.Stride();
    const bool masked = f.compression == win::BI_BITFIELDS || f.bitCount == 16;
    for (int row = 0; row < f.height; ++row) {
        const uint8_t* src = bits + stride * static_cast<size_t>(row);
        const int y = f.bottomUp ? f.height - 1 - row : row;
        Pixel* dst = out.Row(y);
        for (int x = 0; x < f.width; ++x) {
            uint32_t index = 0;
            switch (f.bitCount) {
            case 1:
                // The leftmost pixel is the top bit: x = 9 reads byte 1, bit 6.
                index = (src[x >> 3] >> (7 - (x & 7))) & 1;
                break;
            case 4:
                index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
                break;
            case 8:
                index = src[x];
                break;
            case 16: {
                const uint32_t v = Read16(src + 2 * x);
                // Always masked, since CheckFormat gave plain 16-bit pixels their 5-5-5 masks.
                dst[x] = (Field(v, f.masks[0]) << 16) | (Field(v, f.masks[1]) << 8) | Field(v, f.masks[2]);
                continue;
            }
            case 24:
                dst[x] = src[3 * x] | (src[3 * x + 1] << 8) | (src[3 * x + 2] << 16);
                continue;
            case 32: {
                const uint32_t v = Read32(src + 4 * x);
                // Bit-field pixels take alpha from the fourth mask; plain 32-bit pixels are copied
                // whole.
                if (masked) {
                    dst[x] = (Field(v, f.masks[3]) << 24) | (Field(v, f.masks[0]) << 16)
                        | (Field(v, f.masks[1]) << 8) | Field(v, f.masks[2]);
                } else {
                    dst[x] = v;
                }
                continue;
            }
            default:
                break;
            }
            // An index past the table reads as black.
            dst[x] = index < f.palette.size() ? f.palette[index] : 0;
        }
    }
}

namespace {

int Nearest(const std::vector<Pixel>& palette, Pixel p)
{
    int best = 0;
    int bestDistance = INT_MAX;
    // Squared distance over the low three bytes; the first of equal candidates wins and an exact
    // match ends the search. An empty palette gives index 0.
    for (size_t i = 0; i < palette.size(); ++i) {
        const Pixel q = palette[i];
        int d = 0;
        for (int c = 0; c < 24; c += 8) {
            const int a = static_cast<int>((p >> c) & 0xFF) - static_cast<int>((q >> c) & 0xFF);
            d += a * a;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace

std::vector<uint8_t> EncodeDib(const Surface& in, const DibFormat& f)
{
    const size_t stride = f.Stride();
    // Zero-filled, so the 1- and 4-bit cases can OR their bits in place and row padding stays
    // zero.
    std::vector<uint8_t> out(f.ImageBytes(), 0);
    for (int row = 0; row < f.height; ++row) {
        uint8_t* dst = out.data() + stride * static_cast<size_t>(row);
        const int y = f.bottomUp ? f.height - 1 - row : row;
        const Pixel* src = in.Row(y);
        for (int x = 0; x < f.width; ++x) {
            const Pixel p = src[x];
            switch (f.bitCount) {
            case 1:
                if (Nearest(f.palette, p) & 1)
                    dst[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                break;
            case 4:
                dst[x >> 1] |= static_cast<uint8_t>((Nearest(f.palette, p) & 0xF) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                dst[x] = static_cast<uint8_t>(Nearest(f.palette, p));
                break;
            case 16: {
                // Fixed 5-5-5 from each channel's top 5 bits, whatever the format's masks:
                // 0xFF8040 packs to 0x7E08, written low byte first.
                const uint16_t v = static_cast<uint16_t>(
                    (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F));
                dst[2 * x] = static_cast<uint8_t>(v);
                dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case 24:
                dst[3 * x] = static_cast<uint8_t>(p);
                dst[3 * x + 1] = static_cast<uint8_t>(p >> 8);
                dst[3 * x + 2] = static_cast<uint8_t>(p >> 16);
                break;
            default:
                std::memcpy(dst + 4 * x, &p, 4);
                break;
            }
        }
    }
    return out;
}

} // namespace gdi

namespace win {

namespace {

std::vector<gdi::Pixel> MonoPalette()
{
    return { 0x000000, 0xFFFFFF };
}

} // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    auto* bmp = gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap);
    // dc only has to exist; the pixels come from the bitmap.
    if (!gdi::DeviceContext::Find(dc) || !bmp || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    const gdi::Surface& s = bmp->Pixels();
    if (!bits && h.biBitCount == 0) {
        // Describe the bitmap in its own format.
        h.biWidth = s.Width();
        h.biHeight = s.Height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bmp->BitsPerPixel());
        h.biCompression = BI_RGB;
        // Rows pad to 4 bytes: width 10 at 24 bits gives (240+31)/32 = 8 words, 32 bytes per row.
        // The positive height reports a bottom-up layout.
        h.biSizeImage = static_cast<DWORD>(((s.Width() * h.biBitCount + 31) / 32) * 4 * s.Height());
        return s.Height();
    }
    gdi::DibFormat f;
    try {
        BITMAPINFO copy = *info;
        // Clearing the used count makes FormatOf read a full-size table, which is then overwritten
        // below.
        copy.bmiHeader.biClrUsed = 0;
        copy.bmiHeader.biWidth = s.Width(); // the rows always have the bitmap's width
        f = gdi::FormatOf(copy);
    } catch (const gdi::DibError&) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (f.bitCount <= 8) {
        // The colour table: black and white for monochrome bitmaps, a grey ramp otherwise.
        f.palette.clear();
        const size_t n = size_t(1) << f.bitCount;
        if (f.bitCount == 1) {
            f.palette = MonoPalette();
        } else {
            for (size_t i = 0; i < n; ++i) {
                // A 4-bit ramp steps by 255/15, so entry 1 is 17; an 8-bit ramp equals the index.
                // EncodeDib maps each pixel to its nearest entry.
                const uint32_t v = static_cast<uint32_t>(i * 255 / (n - 1));
                f.palette.push_back(v | (v << 8) | (v << 16));
            }
        }
        for (size_t i = 0; i < n; ++i) {
            // info must have room for 2^bitCount colour entries.
            info->bmiColors[i].rgbBlue = static_cast<BYTE>(f.palette[i]);
            info->bmiColors[i].rgbGreen = static_cast<BYTE>(f.palette[i] >> 8);
            info->bmiColors[i].rgbRed = static_cast<BYTE>(f.palette[i] >> 16);
            info->bmiColors[i].rgbReserved = 0;
        }
    }
    h.biSizeImage = static_cast<DWORD>(f.Stride() * static_cast<size_t>(s.Height()));
    if (!bits)
        return s.Height();
    // Lines counted from the bottom for bottom-up layouts, from the top otherwise.
    const UINT first = std::min<UINT>(start, static_cast<UINT>(s.Height()));
    const UINT count = std::min<UINT>(lines, static_cast<UINT>(s.Height()) - first);
    gdi::Surface band(s.Width(), static_cast<int>(count));
    for (UINT i = 0; i < count; ++i) {
        const int y = f.bottomUp ? s.Height() - 1 - static_cast<int>(first + i) : static_cast<int>(first + i);
        const int by = f.bottomUp ? static_cast<int>(count - 1 - i) : static_cast<int>(i);
        std::memcpy(band.Row(by), s.Row(y), static_cast<size_t>(s.Width()) * 4);
    }
    gdi::DibFormat bf = f;
    bf.height = static_cast<int>(count);
    if (count > 0) {
        const std::vector<uint8_t> rows = gdi::EncodeDib(band, bf);
        // bits must hold count rows of the format's stride.
        std::memcpy(bits, rows.data(), rows.size());
    }
    return static_cast<int>(count);
}

int SetDIBits(
    HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    // The dc is not used.
    auto* bmp = gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap);
    if (!bmp || !bits || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    gdi::DibFormat f;
    try {
        f = gdi::FormatOf(*info);
    } catch (const gdi::DibError&) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    gdi::Surface& s = bmp->Pixels();
    // bits holds only the count lines from scan line start on.
    const UINT first = std::min<UINT>(start, static_cast<UINT>(f.height));
    const UINT count = std::min<UINT>(lines, static_cast<UINT>(f.height) - first);
    gdi::DibFormat bf = f;
    bf.height = static_cast<int>(count);
    gdi::Surface band(f.width, static_cast<int>(count));
    gdi::DecodeDib(bf, static_cast<const uint8_t*>(bits), band);
    // The band's rows land at their place in the full picture; what lies outside the bitmap is
    // left out.
    for (UINT i = 0; i < count; ++i) {
        const int pictureRow
            = f.bottomUp ? f.height - 1 - static_cast<int>(first + i) : static_cast<int>(first + i);
        const int by = f.bottomUp ? static_cast<int>(count - 1 - i) : static_cast<int>(i);
        if (pictureRow < 0 || pictureRow >= s.Height())
            continue;
        const int w = std::min(s.Width(), f.width);
        for (int x = 0; x < w; ++x) {
            const gdi::Pixel p = band.At(x, by);
            // Monochrome bitmaps store each colour reduced by MonoFromColor.
            s.At(x, pictureRow) = bmp->Monochrome() ? gdi::MonoFromColor(p) : p;
        }
    }
    return static_cast<int>(count);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!gdi::DeviceContext::Find(dc) || !bits || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    gdi::DibFormat f;
    try {
        f = gdi::FormatOf(*info);
    } catch (const gdi::DibError&) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The whole DIB is decoded into a temporary 32-bit bitmap so StretchBlt can read it through a
    // memory DC.
    HBITMAP tmp = CreateBitmap(f.width, f.height, 1, 32, nullptr);
    if (!tmp)
        return 0;
    gdi::DecodeDib(
        f, static_cast<const uint8_t*>(bits), gdi::ObjectTable::FindAs<gdi::Bitmap>(tmp)->Pixels());
    HDC mem = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(mem, tmp);
    // Source coordinates count from the picture's bottom-left corner in bottom-up layouts.
    const int sy = f.bottomUp ? f.height - ySrc - srcHeight : ySrc;
    // In a bottom-up DIB of height 100, ySrc 10 and srcHeight 20 give sy = 70, rows 70 to 89 from
    // the top.
    const BOOL ok = StretchBlt(dc, x, y, width, height, mem, xSrc, sy, srcWidth, srcHeight, rop);
    // The temporary bitmap is put back out of the memory DC before the DC and then the bitmap are
    // deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(tmp);
    return ok ? srcHeight : 0;
}

} // namespace win
