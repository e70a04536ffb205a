// The default look of what DefWindowProc draws: the classic frame and caption, the class
// background, WM_PRINT of child windows, and the WM_CTLCOLOR* answers.

#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Caption.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/Input.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/WindowSystem.h"

namespace win::detail {

namespace {

// Skips empty or inverted rectangles, so a frame drawn on a window narrower than its borders
// paints nothing instead of passing an inverted RECT on.
void Fill(HDC dc, int l, int t, int r, int b, int colour)
{
    const RECT rc { l, t, r, b };
    if (r > l && b > t)
        FillRect(dc, &rc, SysColorPseudoBrush(colour));
}

// Two-pixel 3-D edge: outer colours then inner colours (top-left, bottom-right).
void Edge(HDC dc, RECT& r, int outerTL, int outerBR, int innerTL, int innerBR)
{
    // Each pass draws a one-pixel ring and pulls r in by one, so r comes back 2 pixels smaller on
    // every side; the top and left lines stop one pixel short, giving the corners to the
    // bottom-right colour. For r {0, 0, 10, 10} the first top row covers x 0 to 8, the right
    // column x 9 at every y.
    for (int pass = 0; pass < 2; ++pass) {
        const int tl = pass == 0 ? outerTL : innerTL, br = pass == 0 ? outerBR : innerBR;
        Fill(dc, r.left, r.top, r.right - 1, r.top + 1, tl);
        Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, tl);
        Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, br);
        Fill(dc, r.right - 1, r.top, r.right, r.bottom, br);
        r = { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    }
}

// Copies the style and rectangles under the lock, then draws without it; coordinates are
// window-relative, with (0, 0) at the frame's top-left corner.
void DrawFrame(HWND hwnd, HDC dc)
{
    DWORD style, ex;
    RECT rect, client;
    bool active;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return;
        style = w->style;
        ex = w->exStyle;
        rect = { 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top };
        client = { w->client.left - w->rect.left, w->client.top - w->rect.top, w->client.right - w->rect.left,
            w->client.bottom - w->rect.top };
        // The frame draws as active when the active window is this window's top-level ancestor.
        active = Sys().active == RootOf(hwnd);
    }
    RECT r = rect;
    if ((style & WS_THICKFRAME) || (style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
        Edge(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        // The two edge pixels count toward the frame width, so only the rest is filled with face
        // colour: SM_CXFRAME 4 gives 2 edge rings and 2 face rings. The horizontal metric is used
        // for all four sides.
        const int extra = (style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) - 2
                                                  : GetSystemMetrics(SM_CXDLGFRAME) - 2;
        for (int i = 0; i < extra; ++i) {
            Fill(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNFACE);
            Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNFACE);
            Fill(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNFACE);
            Fill(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNFACE);
            r = { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
        }
    } else if (style & WS_BORDER) {
        const RECT b = r;
        FrameRect(dc, &b, SysColorPseudoBrush(COLOR_WINDOWFRAME));
        r = { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    }
    // Every bit of WS_CAPTION must be set; a style with only some of them gets no caption.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const int h
            = (ex & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        BOOL gradient = FALSE;
        SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
        const UINT flags
            = DC_ICON | DC_TEXT | DC_BUTTONS | (active ? DC_ACTIVE : 0) | (gradient ? DC_GRADIENT : 0);
        PaintCaption(hwnd, dc, LayoutCaption(hwnd), flags, PressedCaptionButton(hwnd));
        // The caption's last row is painted face colour, separating it from the menu bar or client
        // edge below.
        Fill(dc, r.left, r.top + h - 1, r.right, r.top + h, COLOR_BTNFACE);
        r.top += h;
    }
    // PaintMenuBar answers the height it used, which moves down the top of what is left.
    r.top += PaintMenuBar(hwnd, dc, r);
    if (ex & WS_EX_CLIENTEDGE)
        Edge(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    else if (ex & WS_EX_STATICEDGE) {
        Fill(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNSHADOW);
        Fill(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_BTNSHADOW);
        Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
        Fill(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
    }
    if (style & (WS_VSCROLL | WS_HSCROLL))
        DrawWindowScrollBars(hwnd, dc);
}

} // namespace

// Clipping out the client rectangle confines drawing to the frame; SaveDC and RestoreDC undo that
// clip before the DC is released. A vanished window leaves an empty rectangle, which excludes
// nothing.
void DrawDefaultFrame(HWND hwnd)
{
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    // Only the frame: the client area is the window's own.
    RECT client;
    {
        Lock lock;
        Window* w = Find(hwnd);
        client = w ? RECT { w->client.left - w->rect.left, w->client.top - w->rect.top,
            w->client.right - w->rect.left, w->client.bottom - w->rect.top }
                   : RECT {};
    }
    SaveDC(dc);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    DrawFrame(hwnd, dc);
    RestoreDC(dc, -1);
    ReleaseDC(hwnd, dc);
}

// Draws on the caller's DC with no clipping added, so the client area is not protected.
void DrawDefaultFrameOn(HWND hwnd, HDC dc)
{
    DrawFrame(hwnd, dc);
}

// Answers false when the class has no background brush or there is no DC, telling the caller
// nothing was erased.
bool EraseWithClassBrush(HWND hwnd, HDC dc)
{
    HBRUSH brush(static_cast<uintptr_t>(GetClassLongPtr(hwnd, GCLP_HBRBACKGROUND)));
    if (!brush || !dc)
        return false;
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
    return true;
}

// Children are gathered under the lock and printed after it is released, since each WM_PRINT runs
// that child's window procedure. The list is walked from its end, so the child first in it, the
// topmost, is printed last and ends up on top.
void PrintChildren(HWND hwnd, HDC dc, LPARAM flags)
{
    std::vector<std::pair<HWND, POINT>> children;
    POINT clientOffset {};
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return;
        // WM_PRINT draws the window from its window origin; children sit at client + position.
        clientOffset = { w->client.left - w->rect.left, w->client.top - w->rect.top };
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = Find(*it);
            if (c && (c->style & WS_VISIBLE))
                children.push_back({ *it, POINT { c->rect.left, c->rect.top } });
        }
    }
    for (auto& [child, pos] : children) {
        const int saved = SaveDC(dc);
        // Child positions are relative to this window's client area, so the client offset is added
        // to put the child's origin in window coordinates.
        OffsetViewportOrgEx(dc, clientOffset.x + pos.x, clientOffset.y + pos.y, nullptr);
        SendMessage(child, WM_PRINT, static_cast<WPARAM>(dc.raw()), flags | PRF_NONCLIENT | PRF_CLIENT);
        RestoreDC(dc, saved);
    }
}

// Edit and list box fields get the window colour, every other control button face, with the same
// text colour; the answer is the brush matching that background.
LRESULT DefaultControlColour(UINT message, HDC dc)
{
    const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    if (dc) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    return static_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_BTNFACE).raw());
}

} // namespace win::detail
