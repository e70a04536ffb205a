#pragma once

// The one routine that paints an item's image in every state: normal, faded when inactive in the
// flat looks, grey, tinted, with the hot shadow of the Flat look, inverted on a black button face,
// and the embossed (Standard) or silhouette (flat looks) disabled image. Painters call it; it
// composes the whole cell off screen and copies it once, so the cell never flickers.

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Graphics.h"

namespace vcl {
class TBitmap;
class TCustomImageList;
} // namespace vcl

namespace bars {

// Draws Glyph (when assigned and not empty) or image ImageIndex of Images into the cell R of dc,
// stretched into G (dc coordinates, inside R). The cell's background is Brush, or what dc holds
// under R when Transparent. TintColor (clNone for none) draws a disabled image tinted instead of
// grey; ImageBkColor is the colour an image-list image is drawn over before its mask is taken.
// Nothing is drawn without an image. Every object it creates is released; nothing given is
// deleted.
void TransparentDraw(win::HDC dc, win::HBRUSH brush, const win::RECT& r, win::RECT g, vcl::TBitmap* glyph,
    vcl::TCustomImageList* images, int imageIndex, bool enabled, bool gray, bool flatLook, bool selected,
    bool down, bool pressed, bool hotShadow, bool transparent, vcl::TColor tintColor,
    vcl::TColor imageBkColor);

} // namespace bars
