#pragma once

// Raster operations: how a pen or brush colour (P), a source pixel (S) and the destination (D)
// combine, bit by bit.

#include "platform/gdi/Surface.h"

namespace gdi {

// R2_BLACK .. R2_WHITE: (rop2 - 1) is the truth table over pen (bit 1 of the minterm) and
// destination (bit 0).
constexpr Pixel Rop2(int rop2, Pixel p, Pixel d)
{
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 0xF;
    Pixel r = 0;
    if (t & 1)
        r |= ~p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 8)
        r |= p & d;
    return r;
}

// A ternary operation's index byte is the truth table over pattern (bit 2 of the minterm),
// source (bit 1) and destination (bit 0).
constexpr Pixel Rop3(uint8_t code, Pixel p, Pixel s, Pixel d)
{
    Pixel r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1u << i)))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

constexpr uint8_t Rop3Index(uint32_t rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
// Whether the operation reads the source, the pattern or the destination.
constexpr bool Rop3UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
constexpr bool Rop3UsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
constexpr bool Rop3UsesDest(uint8_t code) { return ((code >> 1) & 0x55) != (code & 0x55); }

} // namespace gdi
