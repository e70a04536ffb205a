#pragma once

// Logical palettes. Every surface here has 32 bits per pixel, so a palette never changes how
// colours are drawn; the objects exist for the code that selects and realises them.

#include "platform/gdi/GdiObject.h"

#include <vector>

namespace gdi {

class Palette : public GdiObject {
public:
    explicit Palette(std::vector<win::PALETTEENTRY> entries)
        : entries_(std::move(entries))
    {
    }
    win::DWORD Type() const override { return win::OBJ_PAL; }
    // GetObject answers the number of entries (a WORD), as for palettes it always has.
    int Describe(int size, void* buffer) const override;
    const std::vector<win::PALETTEENTRY>& Entries() const { return entries_; }

private:
    std::vector<win::PALETTEENTRY> entries_;
};

} // namespace gdi

namespace win {

// A header followed by palNumEntries entries (the record is declared with one).
struct LOGPALETTE {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[1];
};

HPALETTE CreatePalette(const LOGPALETTE* palette);
// The previous palette of the DC (the default palette at first).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The number of entries mapped into the system palette: none, on 32-bit surfaces.
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

} // namespace win
