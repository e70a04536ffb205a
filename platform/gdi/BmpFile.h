#pragma once

// BMP files: a bounds-checked reader (1, 4, 8, 16, 24 and 32 bits, BI_RGB and BI_BITFIELDS) and a
// writer. Every size, offset and count is checked against the bytes present; bad input throws
// gdi::DibError with the reason.

#include "platform/gdi/Dib.h"

#include <memory>
#include <string>

namespace gdi {

struct BmpImage {
    std::unique_ptr<Surface> pixels;
    int bitCount = 0; // the file's depth
    bool hasAlpha = false; // 32-bit pixels with a non-zero fourth byte
};

BmpImage ReadBmp(const uint8_t* data, size_t size);
BmpImage ReadBmpFile(const std::string& path);

// bitCount 1, 4 or 8 builds a colour table from the picture's colours (DibError when there are
// more than fit); 24 and 32 store the pixels as they are. Rows are written bottom-up.
std::vector<uint8_t> WriteBmp(const Surface& surface, int bitCount);
void WriteBmpFile(const Surface& surface, int bitCount, const std::string& path);

} // namespace gdi
