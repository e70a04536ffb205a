#pragma once

// Drawing a glyph or an image-list image in one of six looks over a background, the hatch, the
// opaque and mask copies of a bitmap, and the shared screen canvas. The three work bitmaps of the
// draw routine live from their first use to the graphics unit's shut-down, so drawing many glyphs
// allocates nothing. User-interface thread only.

#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxColors.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImageList.h"

#include <functional>

namespace lookandfeel {

enum TcxImageDrawMode { idmNormal, idmDisabled, idmFaded, idmGrayScale, idmDingy, idmShadowed };

// An application's own image drawing: true when it has drawn the image itself.
using TcxDrawImageProc = std::function<bool(vcl::TCanvas* canvas, vcl::TCustomImageList* images, int imageIndex,
    vcl::TBitmap* glyph, const win::RECT& rect, TcxImageDrawMode mode)>;
extern TcxDrawImageProc CustomDrawImageProc;

// Nothing unless the glyph is assigned or the index is valid for the list. The background rectangle
// is filled with the brush (when given) or taken from the DC, the image is blended over it at the
// glyph rectangle, and the result goes back to the DC.
void cxDrawImage(win::HDC dc, const win::RECT& glyphRect, const win::RECT& backgroundRect, vcl::TBitmap* glyph,
    vcl::TCustomImageList* images, int imageIndex, TcxImageDrawMode mode, bool smooth = false,
    win::HBRUSH brush = {}, TColor transparentColor = vcl::clNone, bool useLeftBottomPixelAsTransparent = true);

void cxDrawHatch(win::HDC dc, const win::RECT& rect, TColor color1, TColor color2, int step, win::BYTE alpha1 = 255,
    win::BYTE alpha2 = 255);
void cxMakeTrueColorBitmap(vcl::TBitmap* source, vcl::TBitmap* destination);
void cxMakeMaskBitmap(vcl::TBitmap* source, vcl::TBitmap* destination);

TcxScreenCanvas* cxScreenCanvas();
// Shut-down of the graphics unit: the work bitmaps and the screen canvas.
void cxDrawImageFinalize();

} // namespace lookandfeel
