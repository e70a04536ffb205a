/*
 * Computes and paints the non-client frame of drop-down popups. dxBarPopupNCCalcSize decides, from
 * the row of the control that opened the popup, which side the strip goes on, and reports that
 * side as a corner. The painting overloads use the same corner to place the strip at the top or
 * bottom, and return the grip and close-button rectangles in screen coordinates for hit testing.
 * The flat-or-classic overload builds a TdxBarPopupSysPanelLook from system colours and the
 * library's drawers, then forwards to the general overload.
 */
#include "bars/dxBarCommon.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace bars {

using lookandfeel::coBottomLeft;
using lookandfeel::coBottomRight;

void DrawCloseButton(win::HDC dc, win::RECT& r, bool hot, bool pressed, bool flat, TdxCorner corner)
{
    // Hot and pressed states are dropped for a flat look, so the button is drawn plain.
    lookandfeel::DrawCloseButton(dc, r, hot && !flat, pressed && !flat, corner);
    // The button's rectangle includes the face frame around the glyph.
    win::InflateRect(&r, 1, 1);
}

void dxBarPopupNCCalcSize(win::HWND wnd, win::RECT& r, TdxCorner& corner, TdxBarItem* item, bool showSysPanel)
{
    // The border is always removed. Without the system panel, an item, a current link, its control
    // or an allocated bar window, r stays as it is after that and corner is left unchanged.
    win::InflateRect(&r, -1, -1);
    TdxBarItemLink* link = showSysPanel && item ? item->GetCurItemLink() : nullptr;
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    TCustomdxBarControl* bar = control ? control->Parent() : nullptr;
    if (!bar || !bar->HandleAllocated())
        return;
    win::RECT popup;
    win::GetWindowRect(wnd, &popup);
    // The popup's screen rectangle is mapped into bar coordinates so it can be compared there with
    // the control's row.
    win::MapWindowPoints(win::HWND(), bar->WindowHandle(), reinterpret_cast<win::POINT*>(&popup), 2);
    corner = lookandfeel::GetCornerForRects(control->ItemRect(), popup);
    // A top corner reserves the strip at the top of the client area; any other corner reserves it
    // at the bottom.
    if (corner == lookandfeel::coTopLeft || corner == lookandfeel::coTopRight)
        r.top += lookandfeel::dxDropDownNCHeight();
    else
        r.bottom -= lookandfeel::dxDropDownNCHeight();
}

void dxBarPopupNCPaint(win::HWND wnd, bool showSysPanel, bool flat, bool closeButtonHot,
    bool closeButtonPressed, win::RECT& closeButtonRect, win::RECT& gripRect, TdxCorner corner)
{
    TdxBarPopupSysPanelLook look;
    // A flat look frames with the shadow colour, any other look with the window-frame colour.
    look.frameColorIndex = flat ? win::COLOR_BTNSHADOW : win::COLOR_WINDOWFRAME;
    look.height = lookandfeel::dxDropDownNCHeight();
    look.drawGrip = [](win::HDC dc, win::RECT& r, TdxCorner c) { lookandfeel::DrawSizeGrip(dc, r, c); };
    look.drawCloseButton = [flat](win::HDC dc, win::RECT& r, bool hot, bool pressed, TdxCorner c) {
        DrawCloseButton(dc, r, hot, pressed, flat, c);
    };
    dxBarPopupNCPaint(wnd, showSysPanel, look, closeButtonHot, closeButtonPressed, closeButtonRect, gripRect, corner);
}

void dxBarPopupNCPaint(win::HWND wnd, bool showSysPanel, const TdxBarPopupSysPanelLook& look,
    bool closeButtonHot, bool closeButtonPressed, win::RECT& closeButtonRect, win::RECT& gripRect,
    TdxCorner corner)
{
    // The local guard releases the window DC on every return, including the early return without
    // the panel.
    win::HDC dc = win::GetWindowDC(wnd);
    struct Release {
        win::HWND wnd;
        win::HDC dc;
        ~Release() { win::ReleaseDC(wnd, dc); }
    } release { wnd, dc };

    win::RECT screen;
    win::GetWindowRect(wnd, &screen);
    win::POINT client { 0, 0 };
    win::ClientToScreen(wnd, &client);
    // The border width is the client origin's offset from the window's left edge; w covers the
    // whole window in window-DC coordinates.
    const int border = client.x - screen.left;
    win::RECT w { 0, 0, screen.right - screen.left, screen.bottom - screen.top };
    closeButtonRect = screen;
    gripRect = screen;

    win::HBRUSH frame = win::GetSysColorBrush(look.frameColorIndex);
    win::FrameRect(dc, &w, frame);
    if (!showSysPanel) {
        closeButtonRect = {};
        gripRect = {};
        return;
    }

    // The strip lies inside the border, with a one-pixel line in the frame brush between it and
    // the client area. Example: w.bottom 200 and height 16 put the strip's top at 185 and the line
    // on row 184.
    win::InflateRect(&w, -border, -border);
    const bool bottom = corner == coBottomLeft || corner == coBottomRight;
    const int height = look.height;
    win::RECT strip = w;
    if (bottom) {
        strip.top = w.bottom - height + 1;
        const win::RECT line { strip.left, strip.top - 1, strip.right, strip.top };
        win::FillRect(dc, &line, frame);
    } else {
        strip.bottom = w.top + height - 1;
        const win::RECT line { strip.left, strip.bottom, strip.right, strip.bottom + 1 };
        win::FillRect(dc, &line, frame);
    }

    win::RECT grip = strip;
    // Each drawer narrows its rectangle to what it drew. That part is then excluded from clipping
    // so the later face fill leaves it intact.
    look.drawGrip(dc, grip, corner);
    win::ExcludeClipRect(dc, grip.left, grip.top, grip.right, grip.bottom);
    // The grip's hit area is grown by two pixels, kept vertically within the strip, and shifted to
    // screen coordinates.
    win::InflateRect(&grip, 2, 2);
    grip.top = std::max(grip.top, strip.top);
    grip.bottom = std::min(grip.bottom, strip.bottom);
    win::OffsetRect(&grip, screen.left, screen.top);
    gripRect = grip;

    win::RECT button = strip;
    // The button looks hot while it is hot or pressed, and looks pressed only when both hold.
    look.drawCloseButton(dc, button, closeButtonHot || closeButtonPressed, closeButtonHot && closeButtonPressed, corner);
    win::ExcludeClipRect(dc, button.left, button.top, button.right, button.bottom);
    win::OffsetRect(&button, screen.left, screen.top);
    closeButtonRect = button;

    win::HBRUSH face = win::GetSysColorBrush(win::COLOR_BTNFACE);
    win::FillRect(dc, &strip, face);
    const win::LONG style = win::GetWindowLong(wnd, win::GWL_STYLE);
    // With a bottom strip and both scroll bars, the square where the bars meet, just above the
    // separator line, is also filled with face colour.
    if (bottom && (style & win::WS_HSCROLL) && (style & win::WS_VSCROLL)) {
        const win::RECT meet { w.right - win::GetSystemMetrics(win::SM_CXVSCROLL),
            strip.top - 1 - win::GetSystemMetrics(win::SM_CYHSCROLL), w.right, strip.top - 1 };
        win::FillRect(dc, &meet, face);
    }
}

} // namespace bars
