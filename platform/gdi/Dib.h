#pragma once

// Device-independent bitmap rows: the layouts of DIB sections, GetDIBits/SetDIBits and BMP
// files, converted to and from 32-bit surfaces.

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <vector>

namespace gdi {

class DibError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct DibFormat {
    int width = 0;
    int height = 0; // rows, always positive
    bool bottomUp = true;
    int bitCount = 0; // 1, 4, 8, 16, 24 or 32
    win::DWORD compression = win::BI_RGB;
    uint32_t masks[4] = {}; // red, green, blue, alpha for 16 and 32 bits
    std::vector<Pixel> palette; // 1, 4 and 8 bits

    size_t Stride() const
    {
        return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
    }
    size_t ImageBytes() const { return Stride() * static_cast<size_t>(height); }
};

// Reads and checks an info header with its masks and colour table from size bytes; answers the
// bytes the header, masks and table take. Throws DibError with the reason on bad input
// (compressed rows are refused here: "RLE-compressed bitmaps are not supported").
DibFormat ParseDibHeader(const uint8_t* data, size_t size, size_t* used);

// The format of a BITMAPINFO as a caller passes it (bits supplied separately).
DibFormat FormatOf(const win::BITMAPINFO& info);

// Converts rows (at least format.ImageBytes() bytes) into a surface of the format's size. Rows
// of 32 bits without masks keep their fourth byte as alpha.
void DecodeDib(const DibFormat& format, const uint8_t* bits, Surface& out);

// Converts a surface into rows of the given format (1, 4 and 8 bits map each pixel to the
// nearest palette entry).
std::vector<uint8_t> EncodeDib(const Surface& in, const DibFormat& format);

} // namespace gdi

namespace win {

// bits == nullptr: fills in info's header (size of image, and the colour table for <= 8 bits).
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(
    HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

} // namespace win
