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

// Rop3 in branch-free form for loops: the truth table split by pattern, then source, into
// selections among 0, D, ~D and ~0.
class Rop3Evaluator {
public:
    explicit constexpr Rop3Evaluator(uint8_t code)
    {
        for (int ps = 0; ps < 4; ++ps) {
            zero_[ps] = (code >> (ps << 1)) & 1 ? ~Pixel(0) : 0;
            one_[ps] = (code >> ((ps << 1) | 1)) & 1 ? ~Pixel(0) : 0;
        }
    }
    constexpr Pixel operator()(Pixel p, Pixel s, Pixel d) const
    {
        const Pixel nd = ~d;
        const Pixel h00 = (d & one_[0]) | (nd & zero_[0]);
        const Pixel h01 = (d & one_[1]) | (nd & zero_[1]);
        const Pixel h10 = (d & one_[2]) | (nd & zero_[2]);
        const Pixel h11 = (d & one_[3]) | (nd & zero_[3]);
        const Pixel g0 = (s & h01) | (~s & h00);
        const Pixel g1 = (s & h11) | (~s & h10);
        return (p & g1) | (~p & g0);
    }

private:
    Pixel zero_[4] = {}; // per (pattern, source): the result bit for D = 0, as a mask
    Pixel one_[4] = {}; // ... and for D = 1
};

constexpr uint8_t Rop3Index(uint32_t rop)
{
    return static_cast<uint8_t>((rop >> 16) & 0xFF);
}
// Whether the operation reads the source, the pattern or the destination.
constexpr bool Rop3UsesSource(uint8_t code)
{
    return ((code >> 2) & 0x33) != (code & 0x33);
}
constexpr bool Rop3UsesPattern(uint8_t code)
{
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}
constexpr bool Rop3UsesDest(uint8_t code)
{
    return ((code >> 1) & 0x55) != (code & 0x55);
}

} // namespace gdi
