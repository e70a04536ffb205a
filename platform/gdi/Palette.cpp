/*
 * Keeps logical palettes as GDI objects and answers the palette calls; selecting a palette swaps
 * the handle in the DC, and realising one maps nothing.
 */
#include "platform/gdi/Palette.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/base/Kernel.h"

namespace gdi {

int Palette::Describe(int size, void* buffer) const
{
    // The entry count is narrowed to a WORD, the form GetObject answers for palettes.
    const win::WORD count = static_cast<win::WORD>(entries_.size());
    return DescribeRecord(&count, sizeof count, size, buffer);
}

} // namespace gdi

namespace win {

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    // Copies palNumEntries entries, reading past the one entry the record declares, so the
    // caller's block must hold them all.
    std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return HPALETTE(gdi::ObjectTable::Add(std::make_unique<gdi::Palette>(std::move(entries))));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    // Both handles must be valid before the DC's previous palette is taken from Select.
    if (!d || !gdi::ObjectTable::FindAs<gdi::Palette>(palette)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    return HPALETTE(d->Select(palette));
}

UINT RealizePalette(HDC dc)
{
    if (!gdi::DeviceContext::Find(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    return 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto* p = gdi::ObjectTable::FindAs<gdi::Palette>(palette);
    if (!p)
        return 0;
    const auto& all = p->Entries();
    // A null buffer asks for the total number of entries and ignores start and count.
    if (!entries)
        return static_cast<UINT>(all.size());
    UINT n = 0;
    // Copying starts at start and stops at count or at the end; with 16 entries, start 14 and
    // count 5, it copies 2.
    for (UINT i = start; i < all.size() && n < count; ++i, ++n)
        entries[n] = all[i];
    return n;
}

} // namespace win
