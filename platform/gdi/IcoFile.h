#pragma once

// Icon files: a directory of pictures of one icon at several sizes, each a DIB (colour rows
// followed by a 1-bit mask) or a PNG file.

#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

class IcoError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// One picture of an icon. The colour keeps straight (not premultiplied) alpha; mask 1 marks a
// pixel where the background shows through (or is inverted, where the colour is not black).
struct IconFrame {
    std::shared_ptr<const Surface> color;
    std::vector<uint8_t> mask; // one byte per pixel, rows top down
    bool hasAlpha = false; // the colour's alpha bytes carry the shape (32-bit pictures)
    win::POINT hotSpot {};
};

// Throws IcoError with the reason for anything that is not a readable icon or cursor file.
std::vector<IconFrame> ReadIco(const uint8_t* data, size_t size);

// The frame to show at cx x cy: the exact size if present, otherwise the smallest larger one,
// otherwise the largest; among equal sizes the deepest colour.
size_t BestFrame(const std::vector<IconFrame>& frames, int cx, int cy);

} // namespace gdi
