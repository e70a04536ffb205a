#include "lookandfeel/dxCommon.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/win/Rects.h"
#include "platform/win/SysColors.h"
#include "platform/win/SystemMetrics.h"

#include <algorithm>

namespace lookandfeel {

namespace {

bool IsLeft(TdxCorner c)
{
    return c == coTopLeft || c == coBottomLeft;
}

bool IsTop(TdxCorner c)
{
    return c == coTopLeft || c == coTopRight;
}

} // namespace

int dxDropDownNCHeight()
{
    return std::max(win::GetSystemMetrics(win::SM_CYHSCROLL) + 2, win::GetSystemMetrics(win::SM_CYSIZE)) + 1;
}

TdxCorner GetCornerForRects(const win::RECT& dropDown, const win::RECT& other)
{
    static constexpr TdxCorner kCorners[] = { coTopLeft, coBottomLeft, coTopRight, coBottomRight };
    const int index = (dropDown.left < other.right ? 2 : 0) + (dropDown.bottom < other.bottom ? 1 : 0);
    return kCorners[index];
}

int GetHitTestByCorner(TdxCorner corner)
{
    static constexpr int kCodes[] = { 13, 14, 16, 17 };
    return kCodes[corner];
}

void DrawSizeGrip(win::HDC dc, win::RECT& r, TdxCorner corner)
{
    const int w = win::GetSystemMetrics(win::SM_CXVSCROLL);
    const int h = win::GetSystemMetrics(win::SM_CYHSCROLL);
    if (IsLeft(corner))
        r.right = r.left + w;
    else
        r.left = r.right - w;
    if (IsTop(corner))
        r.bottom = r.top + h;
    else
        r.top = r.bottom - h;

    win::HBRUSH face = win::GetSysColorBrush(win::COLOR_BTNFACE);
    win::RECT grip = r;
    win::RECT strip = r;
    if (IsLeft(corner)) {
        strip.right = strip.left + 2;
        grip.left += 2;
    } else {
        strip.left = strip.right - 2;
        grip.right -= 2;
    }
    win::FillRect(dc, &strip, face);
    strip = r;
    if (IsTop(corner)) {
        strip.bottom = strip.top + 2;
        grip.top += 2;
    } else {
        strip.top = strip.bottom - 2;
        grip.bottom -= 2;
    }
    win::FillRect(dc, &strip, face);

    const int gw = grip.right - grip.left;
    const int gh = grip.bottom - grip.top;
    if (gw <= 0 || gh <= 0)
        return;
    win::HDC mem = win::CreateCompatibleDC(dc);
    win::HBITMAP bitmap = win::CreateCompatibleBitmap(dc, gw, gh);
    win::HGDIOBJ old = win::SelectObject(mem, bitmap);
    win::RECT all { 0, 0, gw, gh };
    win::DrawFrameControl(mem, &all, win::DFC_SCROLL, win::DFCS_SCROLLSIZEGRIP);
    const int x = IsLeft(corner) ? grip.right : grip.left;
    const int y = IsTop(corner) ? grip.bottom : grip.top;
    win::StretchBlt(dc, x, y, IsLeft(corner) ? -gw : gw, IsTop(corner) ? -gh : gh, mem, 0, 0, gw, gh, win::SRCCOPY);
    win::SelectObject(mem, old);
    win::DeleteObject(bitmap);
    win::DeleteDC(mem);
}

void DrawCloseButton(win::HDC dc, win::RECT& r, bool withEdge, bool pressed, TdxCorner corner)
{
    const int w = win::GetSystemMetrics(win::SM_CXSIZE);
    const int h = w + 1;
    if (IsLeft(corner))
        r.left = r.right - w;
    else
        r.right = r.left + w;
    r.top = (r.top + r.bottom - h) / 2 + (IsTop(corner) ? 0 : 1);
    r.bottom = r.top + h;

    win::HBRUSH face = win::GetSysColorBrush(win::COLOR_BTNFACE);
    win::InflateRect(&r, -1, -2);
    if (withEdge)
        win::DrawEdge(dc, &r, pressed ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
    else
        win::FrameRect(dc, &r, face);
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, face);

    win::HRGN saved = win::CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = win::GetClipRgn(dc, saved) == 1;
    win::IntersectClipRect(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    win::InflateRect(&r, 1, 1);
    const int shift = w != 22 ? 1 : 0;
    win::RECT glyph { r.left, r.top + shift, r.right, r.bottom + shift };
    win::DrawFrameControl(dc, &glyph, win::DFC_CAPTION,
        win::DFCS_CAPTIONCLOSE | win::DFCS_FLAT | (pressed ? win::DFCS_PUSHED : 0));
    win::SelectClipRgn(dc, hadClip ? saved : win::HRGN());
    win::DeleteObject(saved);
}

} // namespace lookandfeel
