/*
 * Stateless GDI helpers shared by the bar drawing code. The font helpers hand out new handles that
 * the caller owns. SaveClipRgn records a DC's clip region into a new region, and RestoreClipRgn
 * puts it back and deletes it, so the two are paired around any code that narrows the clip.
 * FillRectByBitmap uses that pair to tile a background bitmap inside one cell, aligned to the
 * larger surface the cell belongs to.
 */
#include "bars/BarDrawRoutines.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/NearestColor.h"
#include "platform/gdi/Regions.h"
#include "platform/rtl/Arith.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemParameters.h"

#include <algorithm>

namespace bars {

std::string GetTextOf(const std::string& s)
{
    std::string result = s;
    // Erasing at i moves the next character into place i, which the increment then skips, so
    // "A&&B" gives "A&B"; the bound leaves an '&' in the last place.
    for (size_t i = 0; i + 1 < result.size(); ++i)
        if (result[i] == '&')
            result.erase(i, 1);
    return result;
}

void ClampEditWidth(int& w)
{
    if (w < 20)
        w = 20;
}

void FrameFlatSelRect(win::HDC dc, const win::RECT& r)
{
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_HIGHLIGHT));
}

vcl::TColor GetNearestScreenColor(vcl::TColor color)
{
    win::HDC dc = win::GetDC(nullptr);
    const win::COLORREF c = win::GetNearestColor(dc, vcl::ColorToRGB(color));
    win::ReleaseDC(nullptr, dc);
    return static_cast<vcl::TColor>(c);
}

win::HFONT CloneFont(vcl::TFont* font)
{
    win::LOGFONT lf;
    win::GetObject(font->Handle(), sizeof(lf), &lf);
    return win::CreateFontIndirect(&lf);
}

win::HFONT CloneFont(win::HFONT font)
{
    win::LOGFONT lf;
    // When GetObject does not fill a whole LOGFONT the handle is taken as no font, and a null
    // handle comes back.
    if (!font || win::GetObject(font, sizeof(lf), &lf) != static_cast<int>(sizeof(lf)))
        return {};
    return win::CreateFontIndirect(&lf);
}

void CreateBarFontHandle(vcl::TFont* font, win::HFONT& handle, bool useIconFontHeight)
{
    if (handle)
        win::DeleteObject(handle);
    if (!useIconFontHeight) {
        handle = CloneFont(font);
        return;
    }
    win::LOGFONT lf;
    win::GetObject(font->Handle(), sizeof(lf), &lf);
    win::LOGFONT icon;
    win::SystemParametersInfo(win::SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0);
    // Negative heights are character heights in pixels, so the smaller value is the taller font:
    // an icon font of -8 becomes -11, one of -15 stays -15.
    lf.lfHeight = std::min<win::LONG>(icon.lfHeight, -11);
    handle = win::CreateFontIndirect(&lf);
}

void SaveClipRgn(win::HDC dc, win::HRGN& rgn, bool& hadRgn)
{
    rgn = win::CreateRectRgn(0, 0, 0, 0);
    // The region is created whatever GetClipRgn answers, so RestoreClipRgn must always follow to
    // delete it.
    hadRgn = win::GetClipRgn(dc, rgn) == 1;
}

void RestoreClipRgn(win::HDC dc, win::HRGN& rgn, bool& hadRgn)
{
    // When no region was saved, selecting a null region removes the clipping and returns the DC to
    // its unclipped state.
    win::SelectClipRgn(dc, hadRgn ? rgn : win::HRGN());
    win::DeleteObject(rgn);
    rgn = win::HRGN();
}

void AddRectToClipRgn(win::HDC dc, const win::RECT& r)
{
    win::HRGN rgn = win::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    win::ExtSelectClipRgn(dc, rgn, win::RGN_OR);
    win::DeleteObject(rgn);
}

void ExcludeRectFromRgn(win::HRGN rgn, const win::RECT& r)
{
    win::HRGN part = win::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    win::CombineRgn(rgn, rgn, part, win::RGN_DIFF);
    win::DeleteObject(part);
}

void FillRectWithBackground(win::HDC dc, const win::RECT& r, const win::RECT& origin, win::HBRUSH brush,
    vcl::TColor colour, vcl::TBitmap* bitmap)
{
    if (bitmap && !bitmap->Empty()) {
        FillRectByBitmap(dc, r, origin, bitmap);
    } else if (brush) {
        win::FillRect(dc, &r, brush);
    } else {
        win::HBRUSH solid = win::CreateSolidBrush(vcl::ColorToRGB(colour));
        win::FillRect(dc, &r, solid);
        win::DeleteObject(solid);
    }
}

void FillRectByBitmap(win::HDC dc, const win::RECT& r, const win::RECT& origin, vcl::TBitmap* bitmap)
{
    if (!bitmap)
        return;
    const int w = bitmap->Width();
    const int h = bitmap->Height();
    // A bitmap with no pixels or an empty origin returns before the clip is touched.
    if (w <= 0 || h <= 0 || origin.right == origin.left || origin.bottom == origin.top)
        return;
    win::HRGN saved;
    bool hadRgn;
    SaveClipRgn(dc, saved, hadRgn);
    // Tiles that overhang r are cut off by the clip instead of being sized exactly.
    win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    win::HDC src = bitmap->Canvas()->Handle();
    // Take a 16-pixel bitmap and origin columns 20 to 50. Then i runs from 1 to 3, and the first
    // tile starts 4 pixels left of r, so r's first column shows bitmap column 4.
    for (int i = origin.left / w; i <= (origin.right - 1) / w; ++i)
        for (int j = origin.top / h; j <= (origin.bottom - 1) / h; ++j)
            win::BitBlt(
                dc, i * w + r.left - origin.left, j * h + r.top - origin.top, w, h, src, 0, 0, win::SRCCOPY);
    RestoreClipRgn(dc, saved, hadRgn);
}

void DrawVerticalGradient(vcl::TCanvas* canvas, const win::RECT& r, int fromRed, int toRed, int fromGreen,
    int toGreen, int fromBlue, int toBlue)
{
    const int height = r.bottom - r.top;
    win::RECT band { r.left, r.top, r.right, r.top };
    // Band i ends at (i+1)/256 of the height and starts where the previous band ended, so the
    // bands meet without gaps; below 256 pixels some bands are empty.
    for (int i = 0; i < 256; ++i) {
        band.top = band.bottom;
        band.bottom = r.top + rtl::MulDiv(i + 1, height, 256);
        // Each channel moves by i/255 of its span, so band 0 is exactly the "from" colour and band
        // 255 exactly the "to" colour.
        canvas->Brush()->SetColor(static_cast<vcl::TColor>(
            win::RGB(static_cast<win::BYTE>(fromRed + rtl::MulDiv(i, toRed - fromRed, 255)),
                static_cast<win::BYTE>(fromGreen + rtl::MulDiv(i, toGreen - fromGreen, 255)),
                static_cast<win::BYTE>(fromBlue + rtl::MulDiv(i, toBlue - fromBlue, 255)))));
        canvas->FillRect(band);
    }
}

} // namespace bars
