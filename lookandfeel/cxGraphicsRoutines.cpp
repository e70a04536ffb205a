/*
 * Thin wrappers over GDI, image lists and canvases that the look-and-feel code uses to draw:
 * blits, bitmap creation and copies, markers and arrows, half-tone fills and queries on GDI
 * objects. Most routines pass the GDI call's nonzero result on as a bool. cxDrawBitmap is the
 * exception: it selects and restores a palette around the blit and on some systems copies the
 * picture through a 32-bit work bitmap. cxGetCursorSize reads the current cursor's mask pixels to
 * find how far its drawn part reaches below the hot spot. cxSetImageList keeps a component's
 * change link and free notification registered with whichever image list a field holds.
 */
#include "lookandfeel/cxGraphicsRoutines.h"

#include "lookandfeel/cxBitmapPixels.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "lookandfeel/cxOSFlags.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Palette.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Pen.h"
#include "platform/win/Cursor.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemMetrics.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <vector>

namespace lookandfeel {

namespace {

// The bits per pixel of a pixel format. pf15bit counts as 16. Formats not listed here take the
// colour depth of the given DC.
int BitsOf(vcl::TPixelFormat format, win::HDC dc)
{
    switch (format) {
    case vcl::pf1bit:
        return 1;
    case vcl::pf4bit:
        return 4;
    case vcl::pf8bit:
        return 8;
    case vcl::pf15bit:
    case vcl::pf16bit:
        return 16;
    case vcl::pf24bit:
        return 24;
    case vcl::pf32bit:
        return 32;
    default:
        return win::GetDeviceCaps(dc, win::BITSPIXEL);
    }
}

} // namespace

bool cxBitBlt(win::HDC destination, win::HDC source, const win::RECT& destinationRect,
    const win::POINT& sourcePoint, win::DWORD rop)
{
    // Width and height come from the destination rectangle, so a rectangle (10,10,30,20) copies 20
    // by 10 pixels. The return value is true when BitBlt returns nonzero.
    return win::BitBlt(destination, destinationRect.left, destinationRect.top,
               destinationRect.right - destinationRect.left, destinationRect.bottom - destinationRect.top,
               source, sourcePoint.x, sourcePoint.y, rop)
        != 0;
}

vcl::TOwned<vcl::TBitmap> cxCreateBitmap(int width, int height, vcl::TPixelFormat format)
{
    // The pixel format is set before the size.
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    return bitmap;
}

vcl::TOwned<vcl::TBitmap> cxCreateBitmap(const win::SIZE& size, vcl::TPixelFormat format)
{
    return cxCreateBitmap(size.cx, size.cy, format);
}

vcl::TOwned<vcl::TBitmap> cxCreateBitmap(const win::RECT& rect, vcl::TPixelFormat format)
{
    return cxCreateBitmap(rect.right - rect.left, rect.bottom - rect.top, format);
}

win::HBITMAP cxCreateTrueColorBitmapHandle(int width, int height, int bitsPerPixel)
{
    // One plane with no initial bits; the default of 32 bits per pixel gives a true-colour bitmap.
    return win::CreateBitmap(width, height, 1, static_cast<win::UINT>(bitsPerPixel), nullptr);
}

vcl::TOwned<vcl::TBitmap> cxCreateTrueColorBitmap(int width, int height)
{
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    // The new handle is handed to the bitmap object through SetHandle.
    bitmap->SetHandle(cxCreateTrueColorBitmapHandle(width, height));
    return bitmap;
}

vcl::TOwned<vcl::TBitmap> cxCreateTrueColorBitmap(const win::SIZE& size)
{
    return cxCreateTrueColorBitmap(size.cx, size.cy);
}

void cxCopyImage(vcl::TCanvas* source, vcl::TCanvas* destination, const win::POINT& sourceOrigin,
    const win::POINT& destinationOrigin, const win::RECT& rect)
{
    // The rectangle is given in local coordinates and moved by each origin. For example, rect
    // (0,0,10,10) with source origin (5,5) and destination origin (0,20) copies (5,5,15,15) onto
    // (0,20,10,30).
    win::RECT from = rect, to = rect;
    win::OffsetRect(&from, sourceOrigin.x, sourceOrigin.y);
    win::OffsetRect(&to, destinationOrigin.x, destinationOrigin.y);
    destination->CopyRect(to, source, from);
}

void cxCopyImage(vcl::TBitmap* source, vcl::TBitmap* destination, const win::POINT& sourceOrigin,
    const win::POINT& destinationOrigin, const win::RECT& rect)
{
    cxCopyImage(source->Canvas(), destination->Canvas(), sourceOrigin, destinationOrigin, rect);
}

void cxDrawBitmap(win::HDC dc, vcl::TBitmap* bitmap, const win::RECT& destinationRect,
    const win::POINT& sourcePoint, win::DWORD rop)
{
    const int w = destinationRect.right - destinationRect.left,
              h = destinationRect.bottom - destinationRect.top;
    // A screen of 256 colours or fewer shows the picture's colours only through its palette.
    const win::HPALETTE palette = bitmap->Palette();
    // The palette is used only when the bitmap has one and the device has 8 bits per pixel or
    // fewer.
    const bool withPalette = palette != win::HPALETTE() && win::GetDeviceCaps(dc, win::BITSPIXEL) <= 8;
    win::HPALETTE previous {};
    if (withPalette) {
        previous = win::SelectPalette(dc, palette, win::TRUE);
        win::RealizePalette(dc);
    }
    // Runs on every exit, including the early return below, so the DC gets its earlier palette
    // back whenever one was selected.
    const rtl::ScopeExit restorePalette([&] {
        if (withPalette && previous != win::HPALETTE())
            win::SelectPalette(dc, previous, win::TRUE);
    });
    // This path is taken only when IsWin95X() is true, the device has 32 bits per pixel and the
    // bitmap's format has fewer.
    if (IsWin95X() && win::GetDeviceCaps(dc, win::BITSPIXEL) == 32
        && BitsOf(bitmap->PixelFormat(), dc) < 32) {
        // Those systems read the fourth byte of a 32-bit target: copy through an opaque work bitmap.
        auto opaque = cxCreateBitmap(w, h, vcl::pf32bit);
        // The source area is copied to (0,0) of the work bitmap, which is why the final blit below
        // reads from point (0,0).
        win::BitBlt(opaque->Canvas()->Handle(), 0, 0, w, h, bitmap->Canvas()->Handle(), sourcePoint.x,
            sourcePoint.y, win::SRCCOPY);
        // The top byte of every pixel is set to 0xFF while the colour bytes are kept.
        for (int y = 0; y < h; ++y) {
            uint32_t* row = opaque->ScanLine(y);
            for (int x = 0; x < w; ++x)
                row[x] |= 0xFF000000u;
        }
        cxBitBlt(dc, opaque->Canvas()->Handle(), destinationRect, win::POINT { 0, 0 }, rop);
        return;
    }
    cxBitBlt(dc, bitmap->Canvas()->Handle(), destinationRect, sourcePoint, rop);
}

bool cxDrawImageList(win::HIMAGELIST images, int index, win::HDC dc, const win::POINT& point,
    vcl::TDrawingStyle style, vcl::TImageType type)
{
    static constexpr win::UINT kStyles[]
        = { win::ILD_FOCUS, win::ILD_SELECTED, win::ILD_NORMAL, win::ILD_TRANSPARENT };
    // style is used directly as an index into kStyles, so its value has to be 0 to 3.
    win::UINT flags = kStyles[static_cast<int>(style)];
    if (type == vcl::itMask)
        flags |= win::ILD_MASK;
    return win::ImageList_Draw(images, index, dc, point.x, point.y, flags) != 0;
}

win::SIZE cxGetCursorSize()
{
    // These system cursor metrics are returned unchanged when the cursor's icon information cannot
    // be read.
    win::SIZE size { win::GetSystemMetrics(win::SM_CXCURSOR), win::GetSystemMetrics(win::SM_CYCURSOR) };
    win::ICONINFO info;
    if (!win::GetIconInfo(win::GetCursor(), &info))
        return size;
    win::BITMAP mask {};
    if (info.hbmMask && win::GetObject(info.hbmMask, sizeof mask, &mask)) {
        const int w = mask.bmWidth, h = mask.bmHeight;
        // DIB rows are padded to 32 bits. For example, a width of 32 gives a stride of 4 bytes and
        // a width of 33 gives 8.
        const int stride = ((w + 31) / 32) * 4;
        std::vector<uint8_t> bits(static_cast<size_t>(stride) * static_cast<size_t>(h));
        win::BITMAPINFO bi {};
        bi.bmiHeader.biSize = 40;
        bi.bmiHeader.biWidth = w;
        // A negative height asks for top-down rows, so row 0 of bits is the top row of the mask.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 1;
        const win::HDC screen = win::GetDC(win::HWND {});
        const bool read = h > 0
            && win::GetDIBits(
                   screen, info.hbmMask, 0, static_cast<win::UINT>(h), bits.data(), &bi, win::DIB_RGB_COLORS)
                > 0;
        win::ReleaseDC(win::HWND {}, screen);
        if (read) {
            // The AND mask is the top half of a mask twice as high as wide (a cursor without colour).
            const bool twoHalves = !info.hbmColor && h >= 2 * w;
            const int andRows = twoHalves ? h / 2 : h;
            auto lowestRow = [&](int from, int to, auto&& marks) {
                int lowest = -1;
                for (int y = from; y < to; ++y)
                    for (int i = 0; i < stride; ++i)
                        if (marks(bits[static_cast<size_t>(y) * static_cast<size_t>(stride)
                                + static_cast<size_t>(i)]))
                            lowest = y;
                return lowest;
            };
            // An AND byte other than 0xFF means the row holds at least one drawn pixel, so this
            // finds the last row in which the cursor draws.
            int lowest = lowestRow(0, andRows, [](uint8_t b) { return b != 0xFF; });
            int height = lowest + 1;
            // When the AND half draws nothing, the lowest nonzero row of the XOR half (the pixels
            // that invert the screen) decides instead, measured from the start of that half.
            if (lowest < 0 && twoHalves) {
                const int xorLowest = lowestRow(andRows, h, [](uint8_t b) { return b != 0; });
                height = xorLowest < 0 ? 0 : xorLowest - andRows + 1;
            }
            size.cx = w;
            // For example, a lowest drawn row of 19 with a hot spot at y 4 gives a height of 20
            // and a cy of 16.
            size.cy = height - static_cast<int>(info.yHotspot);
        }
    }
    // GetIconInfo creates these bitmaps, so this routine deletes them after reading.
    if (info.hbmMask)
        win::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        win::DeleteObject(info.hbmColor);
    return size;
}

void cxDrawDesignRect(vcl::TCanvas* canvas, const win::RECT& rect, bool selected)
{
    if (win::IsRectEmpty(&rect))
        return;
    const win::HDC dc = canvas->Handle();
    const TColor color = selected ? static_cast<TColor>(win::RGB(0xFF, 0x90, 0x90))
                                  : static_cast<TColor>(win::RGB(0xA0, 0xFF, 0xA0));
    // The clip is narrowed to the rectangle for the fill, the hatch lines and the frame, and
    // RestoreDC then removes that narrowing.
    const int saved = win::SaveDC(dc);
    win::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(rect);
    canvas->Pen()->SetColor(Dark(color, 75));
    const int lines = rect.right * 3 / 2;
    for (int k = 1; k <= lines; ++k) {
        canvas->MoveTo(rect.right - 3 * k, rect.top);
        canvas->LineTo(rect.right, rect.top + 3 * k);
    }
    canvas->Brush()->SetColor(Dark(color, 50));
    canvas->FrameRect(rect);
    win::RestoreDC(dc, saved);
    // After the rectangle is excluded, the fill of the rectangle moved by (1,1) only reaches a
    // one-pixel strip along its right and bottom edges. Both areas stay excluded for whatever the
    // caller draws next.
    win::ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    win::RECT shadow = rect;
    win::OffsetRect(&shadow, 1, 1);
    canvas->Brush()->SetColor(vcl::clBtnShadow);
    canvas->FillRect(shadow);
    win::ExcludeClipRect(dc, shadow.left, shadow.top, shadow.right, shadow.bottom);
}

void cxDrawArrows(vcl::TCanvas* canvas, const win::RECT& rect, TcxBorder side, TColor color, TColor penColor)
{
    using Template = std::array<win::POINT, 7>;
    // The first vertical arrow has its tip one pixel above its base and its body above that, so it
    // points down; the second has its tip at its base and its body below, so it points up.
    static constexpr Template kVertFirst { { { 0, -1 }, { -5, -6 }, { -2, -6 }, { -2, -9 }, { 2, -9 },
        { 2, -6 }, { 5, -6 } } };
    static constexpr Template kVertSecond { { { 0, 0 }, { 5, 5 }, { 2, 5 }, { 2, 8 }, { -2, 8 }, { -2, 5 },
        { -5, 5 } } };
    static constexpr Template kHorzFirst { { { -1, 0 }, { -6, -5 }, { -6, -2 }, { -9, -2 }, { -9, 2 },
        { -6, 2 }, { -6, 5 } } };
    static constexpr Template kHorzSecond { { { 0, 0 }, { 5, 5 }, { 5, 2 }, { 8, 2 }, { 8, -2 }, { 5, -2 },
        { 5, -5 } } };
    const bool vertical = side == bLeft || side == bRight;
    // Vertical arrows sit on the side's x at the bottom (first) and the top (second); horizontal
    // arrows sit on the side's y at the right (first) and the left (second).
    win::POINT first, second; // the far and the near end of the edge
    if (vertical) {
        const int x = side == bLeft ? rect.left : rect.right;
        first = { x, rect.bottom };
        second = { x, rect.top };
    } else {
        const int y = side == bTop ? rect.top : rect.bottom;
        first = { rect.right, y };
        second = { rect.left, y };
    }
    const win::COLORREF rgb = vcl::ColorToRGB(color);
    canvas->Brush()->SetColor(color);
    // With the default pen the RGB value is inverted; for example white, 0xFFFFFF, gives a black
    // pen of 0.
    canvas->Pen()->SetColor(penColor == vcl::clDefault ? static_cast<TColor>(~rgb & 0xFFFFFF) : penColor);
    auto draw = [&](const Template& t, win::POINT base) {
        std::array<win::POINT, 7> points;
        for (size_t i = 0; i < t.size(); ++i)
            points[i] = { base.x + t[i].x, base.y + t[i].y };
        canvas->Polygon(points);
    };
    draw(vertical ? kVertFirst : kHorzFirst, first);
    draw(vertical ? kVertSecond : kHorzSecond, second);
}

void cxFillHalfToneRect(
    vcl::TCanvas* canvas, const win::RECT& rect, TColor backgroundColor, TColor foregroundColor)
{
    const win::HDC dc = canvas->Handle();
    // The half-tone brush takes its two colours from the DC's text and background colours, which
    // are put back after the fill.
    const win::COLORREF oldBk = win::SetBkColor(dc, vcl::ColorToRGB(backgroundColor));
    const win::COLORREF oldText = win::SetTextColor(dc, vcl::ColorToRGB(foregroundColor));
    win::FillRect(dc, &rect, cxHalfToneBrush());
    win::SetBkColor(dc, oldBk);
    win::SetTextColor(dc, oldText);
}

void cxSetCanvasOrg(vcl::TCanvas* canvas, win::RECT& rect)
{
    win::POINT previous {};
    // For example, rect (10,20,50,60) with an earlier origin of (0,0) maps logical (10,20) to
    // device (0,0) and turns rect into (0,0,50,60); right and bottom are left unchanged.
    win::SetWindowOrgEx(canvas->Handle(), rect.left, rect.top, &previous);
    rect.left = previous.x;
    rect.top = previous.y;
}

void cxApplyViewParams(vcl::TCanvas* canvas, const TcxViewParams& params)
{
    // The font is copied only when the parameters have one, while both colours are set every time.
    if (params.Font)
        canvas->Font()->Assign(params.Font);
    canvas->Font()->SetColor(params.TextColor);
    canvas->Brush()->SetColor(params.Color);
}

void cxSetImageList(vcl::TCustomImageList* value, vcl::TCustomImageList*& field, vcl::TChangeLink* changeLink,
    vcl::TComponent* notifyComponent)
{
    // Passing the list already held changes nothing and fires no change link.
    if (value == field)
        return;
    // The old list drops both registrations before the field changes, and the new list receives
    // them after it.
    if (field) {
        if (notifyComponent)
            field->RemoveFreeNotification(notifyComponent);
        if (changeLink)
            field->UnRegisterChanges(changeLink);
    }
    field = value;
    if (value) {
        if (changeLink)
            value->RegisterChanges(changeLink);
        if (notifyComponent)
            value->FreeNotification(notifyComponent);
    }
    // The change link fires on every real change, including the change to no list.
    if (changeLink)
        changeLink->Change();
}

bool IsGlyphAssigned(vcl::TBitmap* glyph)
{
    return glyph && !glyph->Empty();
}

bool IsImageAssigned(vcl::TCustomImageList* images, int index)
{
    // True only for an index from 0 to Count() - 1 of an assigned list.
    return images && index >= 0 && index < images->Count();
}

bool IsXPManifestEnabled()
{
    // The window system's common controls are of the version 6 look throughout.
    return true;
}

void ExtendRect(win::RECT& rect, const win::RECT& extension)
{
    // Each edge moves inward by its extension value. For example, (0,0,100,50) with (2,3,4,5)
    // becomes (2,3,96,45).
    rect.left += extension.left;
    rect.top += extension.top;
    rect.right -= extension.right;
    rect.bottom -= extension.bottom;
}

bool cxGetBitmapData(win::HBITMAP bitmap, win::BITMAP& data)
{
    return win::GetObject(bitmap, sizeof data, &data) != 0;
}

bool cxGetBrushData(win::HBRUSH brush, win::LOGBRUSH& data)
{
    return win::GetObject(brush, sizeof data, &data) != 0;
}

win::LOGBRUSH cxGetBrushData(win::HBRUSH brush)
{
    // The structure starts zeroed, so a failed query returns all fields as 0.
    win::LOGBRUSH data {};
    cxGetBrushData(brush, data);
    return data;
}

bool cxGetFontData(win::HFONT font, win::LOGFONT& data)
{
    return win::GetObject(font, sizeof data, &data) != 0;
}

bool cxGetPenData(win::HPEN pen, win::LOGPEN& data)
{
    return win::GetObject(pen, sizeof data, &data) != 0;
}

void cxInvalidateRect(win::HWND window, const win::RECT& rect, bool erase)
{
    win::InvalidateRect(window, &rect, erase);
}

void cxInvalidateRect(win::HWND window, bool erase)
{
    // A null rectangle invalidates the window's whole client area.
    win::InvalidateRect(window, nullptr, erase);
}

} // namespace lookandfeel
