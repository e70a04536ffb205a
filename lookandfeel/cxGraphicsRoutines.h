#pragma once

// The small drawing and bitmap routines of the look-and-feel library: blits, bitmap creation and
// copies, the design-time marker, double arrows, half-tone fills, canvas origin, view parameters,
// image-list registration and the GDI object queries. Callers: the canvas, the painters and the
// controls, on the user-interface thread; failures show only in results.

#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxColors.h"
#include "lookandfeel/cxViewParams.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ImageList.h"

namespace lookandfeel {

bool cxBitBlt(win::HDC destination, win::HDC source, const win::RECT& destinationRect,
    const win::POINT& sourcePoint, win::DWORD rop);
vcl::TOwned<vcl::TBitmap> cxCreateBitmap(int width, int height, vcl::TPixelFormat format = vcl::pf24bit);
vcl::TOwned<vcl::TBitmap> cxCreateBitmap(const win::SIZE& size, vcl::TPixelFormat format = vcl::pf24bit);
vcl::TOwned<vcl::TBitmap> cxCreateBitmap(const win::RECT& rect, vcl::TPixelFormat format = vcl::pf24bit);
win::HBITMAP cxCreateTrueColorBitmapHandle(int width, int height, int bitsPerPixel = 32);
vcl::TOwned<vcl::TBitmap> cxCreateTrueColorBitmap(int width, int height);
vcl::TOwned<vcl::TBitmap> cxCreateTrueColorBitmap(const win::SIZE& size);
// Copies the rectangle offset by the source origin onto it offset by the destination origin.
void cxCopyImage(vcl::TCanvas* source, vcl::TCanvas* destination, const win::POINT& sourceOrigin,
    const win::POINT& destinationOrigin, const win::RECT& rect);
void cxCopyImage(vcl::TBitmap* source, vcl::TBitmap* destination, const win::POINT& sourceOrigin,
    const win::POINT& destinationOrigin, const win::RECT& rect);
void cxDrawBitmap(win::HDC dc, vcl::TBitmap* bitmap, const win::RECT& destinationRect,
    const win::POINT& sourcePoint, win::DWORD rop = win::SRCCOPY);
bool cxDrawImageList(win::HIMAGELIST images, int index, win::HDC dc, const win::POINT& point,
    vcl::TDrawingStyle style, vcl::TImageType type);
// The size of the current cursor's visible part below its hot spot (the system cursor size when
// its picture cannot be read).
win::SIZE cxGetCursorSize();

// Nothing for an empty rectangle; R is excluded from the canvas's clip afterwards, with a shadow.
void cxDrawDesignRect(vcl::TCanvas* canvas, const win::RECT& rect, bool selected);
// Two arrows pointing away from each other along the side's axis; pen clDefault: the colour inverted.
void cxDrawArrows(vcl::TCanvas* canvas, const win::RECT& rect, TcxBorder side, TColor color,
    TColor penColor = vcl::clDefault);
void cxFillHalfToneRect(
    vcl::TCanvas* canvas, const win::RECT& rect, TColor backgroundColor, TColor foregroundColor);
// Moves the window origin to the rectangle's top-left; the old origin comes back in its first point.
void cxSetCanvasOrg(vcl::TCanvas* canvas, win::RECT& rect);
void cxApplyViewParams(vcl::TCanvas* canvas, const TcxViewParams& params);

// Moves the component's registration from the old list to the new one.
void cxSetImageList(vcl::TCustomImageList* value, vcl::TCustomImageList*& field, vcl::TChangeLink* changeLink,
    vcl::TComponent* notifyComponent);
bool IsGlyphAssigned(vcl::TBitmap* glyph);
bool IsImageAssigned(vcl::TCustomImageList* images, int index);
bool IsXPManifestEnabled();
void ExtendRect(win::RECT& rect, const win::RECT& extension);

bool cxGetBitmapData(win::HBITMAP bitmap, win::BITMAP& data);
bool cxGetBrushData(win::HBRUSH brush, win::LOGBRUSH& data);
win::LOGBRUSH cxGetBrushData(win::HBRUSH brush);
bool cxGetFontData(win::HFONT font, win::LOGFONT& data);
bool cxGetPenData(win::HPEN pen, win::LOGPEN& data);
void cxInvalidateRect(win::HWND window, const win::RECT& rect, bool erase = true);
void cxInvalidateRect(win::HWND window, bool erase = true);

} // namespace lookandfeel
