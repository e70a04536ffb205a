#pragma once

// Small drawing routines the bar windows, painters, item controls and dialogs share: captions
// without accelerator marks, fonts, clip regions, tiled and gradient backgrounds. They keep no
// state. Every temporary narrowing of a clip region is wrapped in SaveClipRgn / RestoreClipRgn.

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Graphics.h"

#include <string>

namespace vcl {
class TBitmap;
class TCanvas;
class TFont;
} // namespace vcl

namespace bars {

// The text without accelerator marks: "&&" gives "&", an "&" in the last place stays.
std::string GetTextOf(const std::string& s);
// The smallest width of an edit item and of a link's user width.
void ClampEditWidth(int& w);

void FrameFlatSelRect(win::HDC dc, const win::RECT& r);
vcl::TColor GetNearestScreenColor(vcl::TColor color);
// A new font handle with the font's description; the caller deletes it.
win::HFONT CloneFont(vcl::TFont* font);
// A new font handle with the description of another one (a bar window's font that a drop-down
// borrows outlives no bar); the caller deletes it; null for a handle that is no font.
win::HFONT CloneFont(win::HFONT font);
// Replaces `handle` (deleting the old one) by a copy of the font, or, with useIconFontHeight, by
// the font at the height of the system's icon-title font but at least 11 pixels.
void CreateBarFontHandle(vcl::TFont* font, win::HFONT& handle, bool useIconFontHeight);

void SaveClipRgn(win::HDC dc, win::HRGN& rgn, bool& hadRgn);
void RestoreClipRgn(win::HDC dc, win::HRGN& rgn, bool& hadRgn);
void AddRectToClipRgn(win::HDC dc, const win::RECT& r);
void ExcludeRectFromRgn(win::HRGN rgn, const win::RECT& r);

// The bitmap tiled when it has pixels, else the brush, else a solid fill of the colour.
void FillRectWithBackground(win::HDC dc, const win::RECT& r, const win::RECT& origin, win::HBRUSH brush,
    vcl::TColor colour, vcl::TBitmap* bitmap);
// Tiles the bitmap over r so that the tiles line up with `origin`, r expressed in the coordinates
// of the surface whose background continues across neighbouring cells.
void FillRectByBitmap(win::HDC dc, const win::RECT& r, const win::RECT& origin, vcl::TBitmap* bitmap);
// 256 bands from the "from" colour at the top to the "to" colour at the bottom, through the
// canvas's brush.
void DrawVerticalGradient(vcl::TCanvas* canvas, const win::RECT& r, int fromRed, int toRed, int fromGreen,
    int toGreen, int fromBlue, int toBlue);

} // namespace bars
