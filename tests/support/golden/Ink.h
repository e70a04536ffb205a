#pragma once

// How a part of a picture is inked, for tests that tell an active look from a disabled one
// without a golden file: a disabled look has no colour and no ink as dark as the active one's.

#include "platform/base/Types.h"
#include "platform/gdi/Surface.h"

namespace golden {

struct Ink {
    // Pixels that have a colour rather than a grey (their channels more than 0x30 apart).
    int coloured = 0;
    // How dark the darkest pixel is: the brightest channel of that pixel, 0 for black, 128 for
    // the grey of a disabled text, and high for any colour (a picture's blue, say).
    int darkest = 255;
};

// The ink of rectangle r of the surface; r must lie within it.
Ink InkOf(const gdi::Surface& surface, const win::RECT& r);

} // namespace golden
