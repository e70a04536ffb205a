/*
 * Flattens icons into one list of unsigned longs: for each distinct non-null icon with a colour
 * bitmap, its width, its height, then one ARGB value per pixel. Append deletes the bitmaps
 * GetIconInfo handed over, even when it writes nothing.
 */
#include "platform/display/x11/X11Icon.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Icon.h"

#include <algorithm>

namespace win::x11 {

namespace {

void Append(HICON icon, std::vector<unsigned long>& out)
{
    ICONINFO info;
    if (!GetIconInfo(icon, &info))
        return;
    const auto* color = gdi::ObjectTable::FindAs<gdi::Bitmap>(info.hbmColor);
    const auto* mask = gdi::ObjectTable::FindAs<gdi::Bitmap>(info.hbmMask);
    if (color && mask && !color->Monochrome()) {
        const gdi::Surface& c = color->Pixels();
        const gdi::Surface& m = mask->Pixels();
        const int w = c.Width(), h = std::min(c.Height(), m.Height());
        // A single nonzero alpha byte means the icon carries its own transparency; only an icon
        // with none at all takes it from the mask.
        bool alpha = false;
        for (int y = 0; y < h && !alpha; ++y)
            for (int x = 0; x < w && !alpha; ++x)
                alpha = (c.At(x, y) >> 24) != 0;
        out.push_back(static_cast<unsigned long>(w));
        out.push_back(static_cast<unsigned long>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const gdi::Pixel p = c.At(x, y);
                // A white mask pixel is where the background shows.
                const bool clear = x < m.Width() && (m.At(x, y) & 0x00FFFFFFu) != 0;
                // Without alpha, colour 0x00336699 over a black mask pixel becomes 0xFF336699, and
                // over a white one stays 0x00336699.
                out.push_back(alpha ? p : ((p & 0x00FFFFFFu) | (clear ? 0u : 0xFF000000u)));
            }
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

} // namespace

std::vector<unsigned long> NetWmIconData(std::initializer_list<HICON> icons)
{
    std::vector<unsigned long> out;
    std::vector<HICON> done;
    for (HICON icon : icons) {
        // Skipping repeats keeps an icon passed twice from appearing twice in the list.
        if (!icon || std::find(done.begin(), done.end(), icon) != done.end())
            continue;
        done.push_back(icon);
        Append(icon, out);
    }
    return out;
}

} // namespace win::x11
