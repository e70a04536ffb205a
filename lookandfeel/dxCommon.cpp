/*
 * Implements the drop-down sizing helpers with system metrics and GDI calls. Two lookup tables map
 * a window's position against its owner to a corner, and a corner to a hit-test code. Both drawing
 * routines first shrink the caller's rectangle to the element's box and then paint it with system
 * frame controls. DrawCloseButton restores the clip region it narrows.
 */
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
#include "platform/win/Messages.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"

#include <algorithm>

namespace lookandfeel {

using namespace win;

namespace {

// Indexed by GetCornerForRects: 2 is added when the drop-down's left edge is left of the owner's
// right edge, and 1 when its bottom is above the owner's bottom.
constexpr TdxCorner kCornerByRelation[4] = { coTopLeft, coBottomLeft, coTopRight, coBottomRight };
// Indexed directly by the TdxCorner value, so its order must follow the enum's: top-left,
// top-right, bottom-left, bottom-right.
constexpr int kHitTestByCorner[4] = { static_cast<int>(HTTOPLEFT), static_cast<int>(HTTOPRIGHT),
    static_cast<int>(HTBOTTOMLEFT), static_cast<int>(HTBOTTOMRIGHT) };

bool IsLeft(TdxCorner c)
{
    return c == coTopLeft || c == coBottomLeft;
}

bool IsTop(TdxCorner c)
{
    return c == coTopLeft || c == coTopRight;
}

void FillFace(HDC dc, const RECT& r)
{
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
}

void FrameFace(HDC dc, const RECT& r)
{
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace

int dxDropDownNCHeight()
{
    // Example: with a scroll bar height of 17 and a caption button height of 18, the result is
    // max(19, 18) + 1 = 20.
    return std::max(GetSystemMetrics(SM_CYHSCROLL) + 2, GetSystemMetrics(SM_CYSIZE)) + 1;
}

TdxCorner GetCornerForRects(const RECT& dropDown, const RECT& other)
{
    // Example: left edge left of the owner's right and bottom above the owner's bottom give 2 + 1
    // = 3, coBottomRight.
    int index = 0;
    if (dropDown.left < other.right)
        index += 2;
    if (dropDown.bottom < other.bottom)
        index += 1;
    return kCornerByRelation[index];
}

int GetHitTestByCorner(TdxCorner corner)
{
    return kHitTestByCorner[corner];
}

void DrawSizeGrip(HDC dc, RECT& r, TdxCorner corner)
{
    // The grip square takes the size of a scroll-bar arrow box, placed at the given corner of r.
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    const int h = GetSystemMetrics(SM_CYHSCROLL);
    if (IsLeft(corner))
        r.right = r.left + w;
    else
        r.left = r.right - w;
    if (IsTop(corner))
        r.bottom = r.top + h;
    else
        r.top = r.bottom - h;

    // A 2-pixel strip on the side toward the corner is filled with the button face, and the grip
    // keeps the rest.
    RECT grip = r;
    RECT strip = r;
    if (IsLeft(corner)) {
        strip.right = strip.left + 2;
        grip.left += 2;
    } else {
        strip.left = strip.right - 2;
        grip.right -= 2;
    }
    FillFace(dc, strip);
    // Starting from the narrowed grip keeps the second strip from overlapping the first.
    strip = grip;
    if (IsTop(corner)) {
        strip.bottom = strip.top + 2;
        grip.top += 2;
    } else {
        strip.top = strip.bottom - 2;
        grip.bottom -= 2;
    }
    FillFace(dc, strip);

    const int gw = grip.right - grip.left;
    const int gh = grip.bottom - grip.top;
    // Returns before any GDI object is created when the metrics leave no room after the 2-pixel
    // strips.
    if (gw <= 0 || gh <= 0)
        return;
    // The grip is drawn off-screen so the copy below can mirror it for corners other than
    // bottom-right.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, gw, gh);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT image { 0, 0, gw, gh };
    DrawFrameControl(memory, &image, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // A negative source extent mirrors: the ridges turn toward the left or top corner.
    StretchBlt(dc, grip.left, grip.top, gw, gh, memory, IsLeft(corner) ? gw : 0, IsTop(corner) ? gh : 0,
        IsLeft(corner) ? -gw : gw, IsTop(corner) ? -gh : gh, SRCCOPY);
    // The previous bitmap is put back before deletion, because a bitmap still selected into a DC
    // must not be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void DrawCloseButton(HDC dc, RECT& r, bool withEdge, bool pressed, TdxCorner corner)
{
    const int w = GetSystemMetrics(SM_CXSIZE);
    const int h = w + 1;
    // The button is placed at the end of r away from the corner: for left corners it sits at the
    // right end.
    if (IsLeft(corner))
        r.left = r.right - w;
    else
        r.right = r.left + w;
    // Centred vertically, then moved down one pixel for bottom corners. Example: top 0, bottom 30
    // and h 19 give top 5 (6 at the bottom).
    r.top = (r.top + r.bottom - h) / 2;
    if (!IsTop(corner))
        ++r.top;
    r.bottom = r.top + h;

    InflateRect(&r, -1, -2);
    if (withEdge) {
        RECT edge = r;
        DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    } else
        FrameFace(dc, r);
    InflateRect(&r, -1, -1);
    FrameFace(dc, r);

    // GetClipRgn returns 1 only when the DC has a clip region. Otherwise selecting a null region
    // later removes the clip this routine adds.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = GetClipRgn(dc, saved) == 1;
    RECT inside = r;
    InflateRect(&inside, -1, -1);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    // The glyph's own flat frame falls on the clipped-away ring: only the cross shows.
    RECT glyph = r;
    InflateRect(&glyph, 1, 1);
    if (w != 22)
        OffsetRect(&glyph, 0, 1);
    DrawFrameControl(dc, &glyph, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT | (pressed ? DFCS_PUSHED : 0));
    SelectClipRgn(dc, hadClip ? saved : HRGN());
    DeleteObject(saved);
}

} // namespace lookandfeel
