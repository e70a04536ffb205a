/*
 * Paints bars, floating and docked bar frames, sub-menus and item controls (buttons, edit fields,
 * combos, spin buttons, sub-items, quick-customize rows) plus the drop-down list border in a flat
 * style, using system colours and the manager's flat brushes. One shared painter object serves all
 * callers. Most overrides either fill and frame rectangles directly through GDI, or adjust what
 * the base painter returns (sizes, brushes, colour indexes). Many methods shrink a RECT passed by
 * reference after framing it, so the caller draws the interior into what is left. Selection frames
 * all go through FrameFlatSelRect, which switches to a highlight-text frame under the
 * high-contrast black and 2 schemes.
 */
#include "bars/dxBarFlatPainter.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarPainterShapes.h"
#include "bars/TransparentDraw.h"
#include "bars/dxBarCommon.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/win/EditControl.h"
#include "bars/dxBarComboControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

using F = TdxBarItemControlFlatPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;

const TdxBarItemControlFlatPainter* TdxBarItemControlFlatPainter::Painter()
{
    // A function-local static: the painter is built on the first call and the same object is
    // returned to every caller afterwards.
    static const TdxBarItemControlFlatPainter painter;
    return &painter;
}

void F::DrawMenuGroupSeparator(
    HDC dc, const RECT& band, int textAreaOffset, HBRUSH glyphColumnBrush, HBRUSH textBrush, bool solid) const
{
    // The band is split at textAreaOffset into a glyph column on the left and a text area on the
    // right; with band {0,10,100,15} and offset 24, the column is 0..24 and the text area 24..100.
    const int x = band.left + textAreaOffset;
    const RECT column { band.left, band.top, x, band.bottom };
    const RECT text { x, band.top, band.right, band.bottom };
    (void)solid;
    win::FillRect(dc, &column, glyphColumnBrush);
    win::FillRect(dc, &text, textBrush);
    // The separator is one pixel tall at the vertical middle (y 12 in that example) and runs from
    // the indent to one pixel past band.right.
    const int y = (band.top + band.bottom) / 2;
    const RECT line { x + SubMenuBeginGroupIndent(), y, band.right + 1, y + 1 };
    win::FillRect(dc, &line, SubMenuControlGroupSeparatorBrush(nullptr));
}

void F::DrawCheckMarkLines(HDC dc, int x, int y, int size, bool enabled) const
{
    const bool contrast = lookandfeel::IsHighContrastWhite() || lookandfeel::IsHighContrast2();
    // A disabled mark uses the button shadow colour; an enabled one is 0xFFFFFF under the
    // high-contrast white and 2 schemes and 0 otherwise.
    const COLORREF color = !enabled ? win::GetSysColor(win::COLOR_BTNSHADOW) : contrast ? 0xFFFFFF : 0;
    const int start = enabled ? 0 : 1;
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
    const win::HGDIOBJ old = win::SelectObject(dc, pen);
    // Draws 2*size copies of the same three-point polyline, each one pixel lower, giving a check
    // mark 2*size pixels thick; a disabled mark starts one pixel lower. With size 2 and dy 0, the
    // points are (x+2,y+4), (x+6,y+8) and (x+16,y-2).
    for (int k = 0; k < 2 * size; ++k) {
        const int dy = start + k;
        const win::POINT points[3] = { { x + size, y + 2 * size + dy }, { x + 3 * size, y + 4 * size + dy },
            { x + 8 * size, y - size + dy } };
        win::Polyline(dc, points, 3);
    }
    // The old object is selected back before the pen is deleted, since GDI must not delete a pen
    // that is still selected into a DC.
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

COLORREF F::BarCaptionBkColor(TCustomdxBarControl* bar, bool active) const
{
    (void)bar;
    (void)active;
    // The active state is not used: the caption colour is always the inactive caption colour.
    return win::GetSysColor(win::COLOR_INACTIVECAPTION);
}

COLORREF F::BarMarkArrowColor(TCustomdxBarControl* bar, TdxBarMarkState state) const
{
    // Any mark state other than msNone draws the arrow in button text colour; msNone keeps the
    // base painter's colour.
    return state != TdxBarMarkState::msNone ? win::GetSysColor(win::COLOR_BTNTEXT)
                                            : TdxBarItemControlPainter::BarMarkArrowColor(bar, state);
}

void F::BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const TdxBarMarkState state = site.MarkState();
    // A pressed mark is drawn like the owner of the popup it opened, with no separate frame or
    // fill.
    if (state == msPressed) {
        BarDrawBarControlOwner(bar, dc, r, site.MarkPopup());
        return;
    }
    RECT inner = r;
    // At rest the mark is framed with the bar brush; hovered or any other state gets the flat
    // selection frame. The fill then goes one pixel inside that frame.
    if (state == msNone)
        win::FrameRect(dc, &inner, brush);
    else
        FrameFlatSelRect(dc, inner);
    win::InflateRect(&inner, -1, -1);
    if (state == msSelected)
        win::FillRect(dc, &inner, ToolbarSelBrushOf(bar));
    else
        FillBackgroundOf(bar, dc, inner, brush, vcl::clNone);
}

void F::BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    DrawEnhancedMarkElements(bar, dc, r);
}

void F::BarOffsetFloatingBarCaption(TCustomdxBarControl* bar, int& x, RECT& r) const
{
    x += 2;
    // The caption text starts 2 pixels further right and stops at the left edge of the mark's
    // non-client rectangle, so it never runs under the mark.
    r.right = ToolbarSiteOf(bar).MarkNCRect().left;
}

int F::GetDrawMarkElementColor(TCustomdxBarControl* bar) const
{
    // Under high-contrast white a selected mark gets the button face colour instead of the base
    // painter's.
    if (lookandfeel::IsHighContrastWhite() && ToolbarSiteOf(bar).MarkState() == msSelected)
        return win::COLOR_BTNFACE;
    return TdxBarItemControlPainter::GetDrawMarkElementColor(bar);
}

int F::FingersSize() const
{
    // The gripper area is the space before the gripper, the gripper itself and 2 more pixels.
    return BeforeFingersSize() + GripperSize() + 2;
}

int F::RealButtonArrowWidth(const TdxBarManager* manager) const
{
    // The flat style's drop-down arrows are one pixel narrower than the base painter's; the same
    // holds for large buttons below.
    return TdxBarItemControlPainter::RealButtonArrowWidth(manager) - 1;
}

int F::RealLargeButtonArrowWidth(const TdxBarManager* manager) const
{
    return TdxBarItemControlPainter::RealLargeButtonArrowWidth(manager) - 1;
}

bool F::BarChildrenHaveShadows(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return true;
}

bool F::BarHasShadow(TCustomdxBarControl* barControl) const
{
    // Only a floating bar (docking style dsNone) casts a shadow.
    return ToolbarSiteOf(barControl).DockingStyle() == dsNone;
}

HBRUSH F::BarToolbarBrush(TCustomdxBarControl* barControl) const
{
    return FlatBrushesOf(ManagerOf(barControl)).toolbars;
}

HBRUSH F::BarToolbarBrushEx(TCustomdxBarControl* barControl) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(barControl);
    // Main menus and status bars are painted with the button face colour; other bars keep the base
    // painter's brush.
    if (site.IsMainMenu() || site.IsStatusBar())
        return win::GetSysColorBrush(win::COLOR_BTNFACE);
    return TdxBarItemControlPainter::BarToolbarBrushEx(barControl);
}

HBRUSH F::BarToolbarDownedBrush(TCustomdxBarControl* barControl) const
{
    return FlatBrushesOf(ManagerOf(barControl)).downed;
}

HBRUSH F::BarToolbarDownedSelBrush(TCustomdxBarControl* barControl) const
{
    return FlatBrushesOf(ManagerOf(barControl)).downedSel;
}

HBRUSH F::BarToolbarSelBrush(TCustomdxBarControl* barControl) const
{
    return FlatBrushesOf(ManagerOf(barControl)).sel;
}

int F::EditBorderSize(HDC dc) const
{
    (void)dc;
    return 7;
}

int F::BarBeginGroupSideSize() const
{
    // Padding on each side of the one-pixel line; a group size of 6 gives (6-1)/2 = 2 through
    // integer division.
    return (BarBeginGroupSize() - 1) / 2;
}

void F::BarDrawBeginGroup(TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const
{
    const int s = BarBeginGroupSideSize();
    const HBRUSH shadow = win::SysColorPseudoBrush(win::COLOR_BTNSHADOW);
    // The side padding on both edges is filled with the background, then the rectangle shrinks by
    // that padding and a one-pixel shadow line is drawn at its leading edge. With r.top 0,
    // r.bottom 6 and s 2, the pads are rows 0..2 and 4..6 and the line is row 2.
    if (horizontalLine) {
        FillBackgroundOf(bar, dc, RECT { r.left, r.top, r.right, r.top + s }, brush, vcl::clNone);
        FillBackgroundOf(bar, dc, RECT { r.left, r.bottom - s, r.right, r.bottom }, brush, vcl::clNone);
        win::InflateRect(&r, 0, -s);
        const RECT line { r.left, r.top, r.right, r.top + 1 };
        win::FillRect(dc, &line, shadow);
    } else {
        FillBackgroundOf(bar, dc, RECT { r.left, r.top, r.left + s, r.bottom }, brush, vcl::clNone);
        FillBackgroundOf(bar, dc, RECT { r.right - s, r.top, r.right, r.bottom }, brush, vcl::clNone);
        win::InflateRect(&r, -s, 0);
        const RECT line { r.left, r.top, r.left + 1, r.bottom };
        win::FillRect(dc, &line, shadow);
    }
}

void F::BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    const TdxBarMarkState state = ToolbarSiteOf(bar).CloseButtonState();
    BarDrawCaptionElement(bar, dc, r, state);
    RECT cross = r;
    // The cross box is inset 3 pixels horizontally and 4 vertically, its width made even, and its
    // height set to width minus one. With r {0,0,16,14} it becomes {3,4,13,13}.
    win::InflateRect(&cross, -3, -4);
    if ((cross.right - cross.left) % 2 != 0)
        --cross.right;
    cross.bottom = cross.top + (cross.right - cross.left) - 1;
    const COLORREF color = BarMarkArrowColor(bar, state);
    const int l = cross.left, t = cross.top, rt = cross.right, b = cross.bottom;
    // Each diagonal is drawn twice, one pixel apart horizontally, so both strokes of the cross are
    // two pixels wide.
    DrawPolyline(dc, color, { { l, t }, { rt - 1, b } });
    DrawPolyline(dc, color, { { l + 1, t }, { rt, b } });
    DrawPolyline(dc, color, { { l, b - 1 }, { rt - 1, t - 1 } });
    DrawPolyline(dc, color, { { l + 1, b - 1 }, { rt, t - 1 } });
}

void F::BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    const HBRUSH face = win::GetSysColorBrush(win::COLOR_BTNFACE);
    RECT inner = r;
    win::FrameRect(dc, &inner, face);
    win::InflateRect(&inner, -1, -1);
    // Rounded corners: the four corner pixels take the frame's colour.
    for (const win::POINT p :
        { win::POINT { inner.left, inner.top }, win::POINT { inner.right - 1, inner.top },
            win::POINT { inner.left, inner.bottom - 1 }, win::POINT { inner.right - 1, inner.bottom - 1 } }) {
        const RECT pixel { p.x, p.y, p.x + 1, p.y + 1 };
        win::FillRect(dc, &pixel, face);
    }
    win::InflateRect(&inner, -1, -1);
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    // A bar that cannot be moved gets the frame and corners but no gripper.
    if (!site.CanMoving())
        return;
    const HBRUSH shadow = win::SysColorPseudoBrush(win::COLOR_BTNSHADOW);
    if (!site.IsVertical()) {
        const int left = inner.left + BeforeFingersSize();
        // The gripper is a strip GripperSize wide after BeforeFingersSize, leaving 3 pixels at
        // each end; its rows alternate shadow and bar brush, starting with shadow. A vertical bar
        // does the same with columns.
        for (int y = inner.top + 3; y < inner.bottom - 3; ++y) {
            const RECT row { left, y, left + GripperSize(), y + 1 };
            win::FillRect(dc, &row, (y - inner.top - 3) % 2 == 0 ? shadow : brush);
        }
    } else {
        const int top = inner.top + BeforeFingersSize();
        for (int x = inner.left + 3; x < inner.right - 3; ++x) {
            const RECT column { x, top, x + 1, top + GripperSize() };
            win::FillRect(dc, &column, (x - inner.left - 3) % 2 == 0 ? shadow : brush);
        }
    }
}

void F::BarDrawFloatingBarBorder(TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const
{
    // Two outer rings (border brush, then highlight) are followed by rings in the bar brush until
    // the area reaches second.left. With r.left 0 and second.left 4, the loop runs for x 2 and 3,
    // filling columns 2 and 3.
    win::FrameRect(dc, &r, FlatBrushesOf(ManagerOf(bar)).border);
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
    for (int x = r.left + 1; x < second.left; ++x) {
        win::InflateRect(&r, -1, -1);
        win::FrameRect(dc, &r, brush);
    }
}

void F::BarDrawMark(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    // A closable bar gets a one-pixel column right of the mark in the caption background colour;
    // the brush is created and deleted here for that column alone.
    if (site.CanClose()) {
        const RECT column { r.right, r.top, r.right + 1, r.bottom };
        const HBRUSH caption = win::CreateSolidBrush(site.GetCaptionBkColor());
        win::FillRect(dc, &column, caption);
        win::DeleteObject(caption);
    }
    if (site.MarkState() == msPressed)
        BarDrawBarControlOwner(bar, dc, r, site.MarkPopup());
    else
        BarDrawCaptionElement(bar, dc, r, site.MarkState());
    // The base painter draws the mark's elements on top of the background drawn above.
    TdxBarItemControlPainter::BarDrawMark(bar, dc, r);
}

void F::BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed,
    HDC dc, const RECT& r) const
{
    RECT cell = r;
    win::InflateRect(&cell, -1, -1);
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    // A cell with no width or height after the one-pixel inset draws nothing.
    if (w <= 0 || h <= 0)
        return;
    vcl::TBitmap picture;
    // Both at once: a width given alone to an empty picture is not kept.
    picture.SetSize(w, h);
    win::UINT state = button == mdibMinimize ? win::DFCS_CAPTIONMIN
        : button == mdibRestore              ? win::DFCS_CAPTIONRESTORE
                                             : win::DFCS_CAPTIONCLOSE;
    state |= win::DFCS_FLAT;
    if (!ToolbarSiteOf(bar).MDIButtonEnabled(button))
        state |= win::DFCS_INACTIVE;
    // The frame control is drawn one pixel larger than the bitmap on every side, so its outermost
    // pixels fall outside the picture and are cut off.
    RECT frame { -1, -1, w + 1, h + 1 };
    win::DrawFrameControl(picture.Canvas()->Handle(), &frame, win::DFC_CAPTION, state);
    RECT grown = cell;
    win::InflateRect(&grown, 1, 1);
    // An idle button shows the toolbar background; pressed and selected uses the downed-selected
    // brush, pressed alone the downed brush, selected alone the selection brush.
    if (!selected && !pressed)
        FillBackgroundOf(bar, dc, grown, ToolbarBrushOf(bar), vcl::clNone);
    else
        win::FillRect(dc, &grown,
            pressed && selected ? ToolbarDownedSelBrushOf(bar)
                : pressed       ? ToolbarDownedBrushOf(bar)
                                : ToolbarSelBrushOf(bar));
    // The picture is then drawn transparently over that background, and a selected or pressed
    // button gets the selection frame around the grown cell.
    TransparentDraw(dc, ToolbarBrushOf(bar), cell, cell, &picture, nullptr, -1, true, false, false, false,
        false, false, false, true, vcl::clNone, vcl::clNone);
    if (selected || pressed)
        FrameFlatSelRect(dc, grown);
}

RECT F::BarMarkItemRect(TCustomdxBarControl* bar) const
{
    // A null bar yields an empty rectangle.
    if (!bar)
        return RECT {};
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const int w = bar->ClientWidth(), h = bar->ClientHeight();
    switch (site.DockingStyle()) {
    case dsLeft:
    // Docked at the left or right, the mark is the bottom 11 rows of the client area; docked at
    // the top or bottom, it is the rightmost 11 columns.
    case dsRight:
        return RECT { 0, h - 11, w, h };
    case dsTop:
    case dsBottom:
        return RECT { w - 11, 0, w, h };
    case dsNone:
        break;
    }
    const RECT caption = site.CaptionRect();
    // A floating bar's mark is a square at the caption's right end, moved left past the close
    // button plus one pixel and never left of the caption. With caption {4,4,104,18} it is
    // {90,4,104,18}; with a 14-pixel close button, {75,4,89,18}.
    RECT mark { caption.right - (caption.bottom - caption.top), caption.top, caption.right, caption.bottom };
    if (site.CanClose())
        win::OffsetRect(&mark, -(BarCloseButtonSize().cx + 1), 0);
    mark.left = std::max(mark.left, caption.left);
    return mark;
}

HBRUSH F::BarToolbarBrushEx2(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return win::GetSysColorBrush(win::COLOR_WINDOW);
}

int F::SubMenuControlBeginGroupSize() const
{
    return 5;
}

int F::SubMenuControlBorderSize() const
{
    return 2;
}

void F::SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize, int& dropDownArrowWidth,
    int& markHeight, int& normalItemHeight) const
{
    // textSize is changed in place for the caller; with 19 it becomes 20 and the arrow width
    // becomes 20/4*3+1 = 16.
    ++textSize;
    dropDownArrowWidth = (textSize / 4) * 3 + 1;
    markHeight = subMenu ? subMenu->Canvas()->TextHeight("0") + 1 : 0;
    // When the arrow size comes out odd, markHeight is rebuilt from it. A markHeight of 12 gives
    // an arrow size of 3, odd, so markHeight becomes 2*2+6 = 10.
    const int m = SubMenuControlMarkArrowSize(subMenu, markHeight - 2);
    if (m % 2 != 0)
        markHeight = (m - 1) * 2 + 6;
    normalItemHeight = 20;
}

void F::SubMenuControlCalcRect(
    TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const
{
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // The item area starts right of the side bar plus the 1-pixel border and ends one pixel before
    // the right edge.
    r = RECT { site.GetBarSize() + 1, 1, subMenu ? subMenu->ClientWidth() - 1 : 1, 1 };
    // Without a position the height limit is the client height less the border and, when there is
    // a mark row, that row; with a position, x restarts at 0 and the limit is the largest int, so
    // height is not limited.
    if (!position)
        heightLimit = (subMenu ? subMenu->ClientHeight() : 0) - 1
            - (site.MarkExists() && subMenu ? subMenu->TextSize() : 0);
    else {
        position->x = 0;
        heightLimit = 2147483647;
    }
}

void F::SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const
{
    if (!size)
        return;
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // A menu with no measured width gets 100 pixels; otherwise the side bar and 4 pixels are
    // added.
    size->x = size->x == 0 ? 100 : size->x + site.GetBarSize() + 4;
    if ((extent.top <= 2 || site.MarkExists()) && subMenu)
        extent.top += subMenu->TextSize(); // an empty menu shows one empty line
    // The height adds 3 pixels and, for a detachable menu, the detach caption area.
    size->y = extent.top + 3 + (site.Detachable() ? SubMenuControlDetachCaptionAreaSize(subMenu) : 0);
}

int F::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const
{
    return SubMenuSiteOf(subMenu).GetDetachCaptionSize() + 1;
}

void F::SubMenuControlDrawArrowsArea(
    TdxBarSubMenuControl* subMenu, HDC dc, HBRUSH /*brush*/, int visibleCount) const
{
    if (!subMenu)
        return;
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    const HBRUSH itemsBrush = ToolbarItemsBrushOf(subMenu);
    const int t = subMenu->TextSize();
    const int top = site.TopIndex();
    // The up arrow is painted over the first visible control, which is then given its background,
    // and the clip region is reset to none afterwards.
    if (site.UpArrowExists())
        if (TdxBarItemControl* first = site.VisibleControl(top)) {
            const RECT r = first->ItemRect();
            SubMenuControlDrawArrow(subMenu, dc, r, true);
            DrawBackground(first, dc, r, itemsBrush, false);
            win::SelectClipRgn(dc, win::HRGN());
        }
    // The last visible control is the one at TopIndex + visibleCount - 1; when there is none, a
    // zero-height line just inside the border stands in for its rectangle.
    TdxBarItemControl* last = site.VisibleControl(top + visibleCount - 1);
    RECT r = last ? site.ItemRectEx(last) : RECT { 1, 1, subMenu->ClientWidth() - 1, 1 };
    if (site.DownArrowExists() && last) {
        SubMenuControlDrawArrow(subMenu, dc, r, false);
        DrawBackground(last, dc, r, itemsBrush, false);
    }
    // The gap between the last row and the mark row, or the bottom border when there is no mark,
    // is filled with the items brush.
    r.top = r.bottom;
    r.bottom = subMenu->ClientHeight() - 1 - (site.MarkExists() ? t : 0);
    DrawBackground(last, dc, r, itemsBrush, false);
    if (site.DownArrowExists())
        win::SelectClipRgn(dc, win::HRGN());
    if (!site.MarkExists())
        return;
    const int markHeight = site.MarkHeight();
    // Within the mark row, the part above the markHeight-tall mark is filled first; the mark sits
    // at the row's bottom and its leftmost column is background.
    r.top = r.bottom;
    r.bottom = r.top + t - markHeight;
    DrawBackground(last, dc, r, itemsBrush, false);
    RECT mark { r.left, r.bottom, r.right, r.bottom + markHeight };
    DrawBackground(last, dc, RECT { mark.left, mark.top, mark.left + 1, mark.bottom }, itemsBrush, false);
    const bool selected = site.MarkState() == msSelected;
    // A selected mark is framed and its inside filled with the selection brush; the rectangle is
    // grown back so the mark glyph is drawn over the whole cell.
    if (selected) {
        FrameFlatSelRect(dc, mark);
        win::InflateRect(&mark, -1, -1);
        DrawBackground(last, dc, mark, ToolbarSelBrushOf(subMenu), true);
        win::InflateRect(&mark, 1, 1);
    } else
        DrawBackground(last, dc, mark, itemsBrush, false);
    SubMenuControlDrawMark(subMenu, dc, mark, selected);
}

void F::SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    win::FrameRect(dc, &r, FlatBrushesOf(subMenu ? subMenu->BarManager() : nullptr).border);
    BarDrawOwnerLink(subMenu, dc);
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    if (!site.Detachable())
        return;
    // A detachable menu gets a window-coloured line along the top inside the border and two
    // one-pixel side strips as tall as the detach caption, then the caption itself.
    win::InflateRect(&r, -1, -1);
    const HBRUSH window = win::SysColorPseudoBrush(win::COLOR_WINDOW);
    const int h = site.GetDetachCaptionSize();
    for (const RECT& part :
        { RECT { r.left, r.top, r.right, r.top + 1 }, RECT { r.left, r.top + 1, r.left + 1, r.top + 1 + h },
            RECT { r.right - 1, r.top + 1, r.right, r.top + 1 + h } })
        win::FillRect(dc, &part, window);
    SubMenuControlDrawDetachCaption(subMenu, dc, site.DetachCaptionRect());
}

void F::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const
{
    win::FrameRect(dc, &r, SubMenuControlToolbarItemsBrush(subMenu));
    // The left column of the frame, without its top and bottom pixels, is painted with the given
    // brush instead of the items brush.
    const RECT column { r.left, r.top + 1, r.left + 1, r.bottom - 1 };
    win::FillRect(dc, &column, brush);
}

void F::SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    const bool selected = SubMenuSiteOf(subMenu).DetachCaptionSelected();
    HBRUSH fill = FlatBrushesOf(subMenu ? subMenu->BarManager() : nullptr).toolbars;
    int stripe = win::COLOR_BTNSHADOW;
    // A selected caption is framed, filled with the selection brush and striped in button text
    // colour; otherwise it uses the toolbar brush and shadow stripes.
    if (selected) {
        FrameFlatSelRect(dc, r);
        win::InflateRect(&r, -1, -1);
        fill = ToolbarSelBrushOf(subMenu);
        stripe = win::COLOR_BTNTEXT;
    }
    win::FillRect(dc, &r, fill);
    // The stripe block is 33 pixels wide and centred, inset one pixel from top and bottom. With a
    // 100-pixel caption, the inset is 33 on each side and the block covers left+33 to left+66;
    // stripes go on every second row.
    win::InflateRect(&r, -((r.right - r.left - 33) / 2), -1);
    r.right = r.left + 33;
    for (int y = r.top; y < r.bottom; y += 2) {
        const RECT row { r.left, y, r.right, y + 1 };
        win::FillRect(dc, &row, win::SysColorPseudoBrush(stripe));
    }
}

void F::SubMenuControlDrawBeginGroup(
    TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int /*offset*/) const
{
    // The separator band is the SubMenuControlBeginGroupSize rows directly above the item.
    const RECT band { r.left, r.top - SubMenuControlBeginGroupSize(), r.right, r.top };
    const bool honoursNonRecent = !IgnoreNonRecentColor();
    HBRUSH textBrush;
    bool solid;
    // When non-recent colouring applies, the first non-recent item of a run gets the items brush
    // drawn non-solid; later non-recent items get their own brush drawn solid, and recent items
    // their own brush non-solid.
    if (honoursNonRecent && NonRecentRunStartOf(control) && NonRecentOf(control)) {
        textBrush = SubMenuControlToolbarItemsBrush(subMenu);
        solid = false;
    } else {
        textBrush = ItemBrushOf(control);
        solid = honoursNonRecent && NonRecentOf(control) && !NonRecentRunStartOf(control);
    }
    const int x = band.left + TextAreaOffset(control);
    DrawBackground(control, dc, RECT { band.left, band.top, x, band.bottom }, ToolbarBrushOf(subMenu), solid);
    DrawBackground(control, dc, RECT { x, band.top, band.right, band.bottom }, textBrush, solid);
    const int y = (band.top + band.bottom) / 2;
    const RECT line { x + SubMenuBeginGroupIndent(), y, band.right + 1, y + 1 };
    win::FillRect(dc, &line, SubMenuControlGroupSeparatorBrush(subMenu));
}

int F::SubMenuControlMarkArrowSize(TdxBarSubMenuControl* subMenu, int height) const
{
    (void)subMenu;
    // Halves the height less 4 and makes odd results above 4 even: height 20 gives 8, height 18
    // gives 7 and then 6, height 12 gives 4.
    int size = (height - 4) / 2;
    if (size > 4 && size % 2 != 0)
        --size;
    return size;
}

void F::SubMenuControlOffsetDetachCaptionRect(RECT& r) const
{
    win::InflateRect(&r, -2, -2);
}

void F::SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* subMenu, HBRUSH& brush) const
{
    brush = SubMenuControlToolbarItemsBrush(subMenu);
}

HBRUSH F::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const
{
    (void)subMenu;
    return win::GetSysColorBrush(win::COLOR_WINDOW);
}

void F::DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    TdxBarPaintType paintType, bool /*noGlyph*/, bool selected, bool down, bool pressed, bool dropDown,
    bool /*dropDownButton*/) const
{
    // A down glyph, or a selected one outside menus, is framed: a dropped-down drop-down draws the
    // owner border that joins it to its open bar, anything else the flat selection frame. An idle
    // glyph is framed only when it fits.
    if (down || (selected && paintType != ptMenu)) {
        if (dropDown && down)
            BarDrawBarControlOwnerBorder(BarWindowOf(control), dc, r, control, OwnedBarControlOf(control));
        else
            FrameFlatSelRect(dc, r);
    } else if (fits)
        DrawBackgroundFrameRect(control, dc, r, brush, down || selected || pressed || NonRecentOf(control));
}

void F::DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const
{
    DrawCheckMarkLines(dc, x, y, size, EnabledOf(control));
}

void F::DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex, bool selected,
    bool down, bool pressed, bool /*flagFive*/, bool flagSix, bool /*dropDown*/,
    TdxBarPaintType paintType) const
{
    // A fitting glyph is drawn one pixel inside its frame.
    if (fits)
        win::InflateRect(&r, -1, -1);
    const bool nonRecent = NonRecentOf(control);
    // Non-recent items are never treated as transparent; on a transparent bar the background is
    // repainted before the image.
    const bool transparent = !nonRecent && IsTransparentBar(BarWindowOf(control));
    if (transparent)
        DrawBackground(control, dc, r, brush, down || pressed || selected || nonRecent);
    const TdxBarManager* manager = ManagerOf(control);
    // Without a manager, the image list background colour is clNone.
    TransparentDraw(dc, brush, r, glyphRect, glyph, images, imageIndex, ImageEnabledOf(control, paintType),
        flagSix, true, selected, down, pressed, true, transparent, GetFadedColor(BarWindowOf(control)),
        manager ? manager->ImageListBkColor() : vcl::clNone);
}

void F::EditOffsetInteriorRect(RECT& r) const
{
    // The text field interior starts 2 pixels lower.
    r.top += 2;
}

void F::DrawGlyphAndTextInSubMenu(
    TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    const HBRUSH column = ToolbarBrushOf(bar);
    const HBRUSH itemBrush = ItemBrushOf(control);
    const HBRUSH selBrush = ToolbarSelBrushOf(bar);
    // Selected and non-recent rows are drawn with solid backgrounds.
    const bool solid = selected || NonRecentOf(control);
    if (selected)
        FrameFlatSelRect(dc, r);
    else {
        // The ring is repainted so that a selection frame drawn before leaves nothing behind.
        const int x1 = r.left + (r.bottom - r.top) + 1;
        for (const RECT& part :
            { RECT { r.left, r.top, x1, r.top + 1 }, RECT { r.left, r.bottom - 1, x1, r.bottom },
                RECT { r.left, r.top + 1, r.left + 1, r.bottom - 1 } })
            DrawBackground(control, dc, part, column, solid);
        for (const RECT& part :
            { RECT { x1, r.top, r.right, r.top + 1 }, RECT { x1, r.bottom - 1, r.right, r.bottom },
                RECT { r.right - 1, r.top + 1, r.right, r.bottom - 1 } })
            DrawBackground(control, dc, part, itemBrush, solid);
    }
    // Inside the border, the glyph takes a square as tall as the row, followed by a 2-pixel gap
    // and the text area, with the text indented 8 more pixels. A row {0,0,200,22} gives the cell
    // {1,1,21,21}, the gap 21..23, the text background from 23 and the text from 31.
    win::InflateRect(&r, -1, -1);
    const RECT cell { r.left, r.top, r.left + (r.bottom - r.top), r.bottom };
    // The glyph is treated as absent when the item has no image or showGlyph is false.
    DrawGlyph(control, cell, nullptr, ptMenu, !(ImageExistsOf(control) && showGlyph), selected, down, false,
        false, false, false, false);
    const RECT gap { cell.right, r.top, cell.right + 2, r.bottom };
    DrawBackground(control, dc, gap, selected ? selBrush : column, solid);
    r.left = cell.right + 2;
    DrawBackground(control, dc, r, selected ? selBrush : itemBrush, solid);
    r.left += 8;
    DrawItemText(control, dc, CaptionOf(control), r, 0, EnabledOf(control), selected, false, false,
        !lookandfeel::IsHighContrastWhite());
}

void F::DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const
{
    (void)control;
    // Draws a one-pixel shadow frame and shrinks r by one pixel on each side.
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&r, -1, -1);
}

void F::DrawStaticBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, int borderWidth, TdxBarStaticBorderStyle style) const
{
    const HBRUSH brush = StaticBorderBrush(control, style);
    // Each pass frames r and moves one pixel inward, so r ends borderWidth pixels smaller on every
    // side; a width of 0 draws nothing.
    for (int i = 0; i < borderWidth; ++i) {
        win::FrameRect(dc, &r, brush);
        win::InflateRect(&r, -1, -1);
    }
}

void F::FrameAndFillRect(
    TdxBarItemControl* control, HDC dc, RECT& r, bool /*enabled*/, bool selected, bool down) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    HBRUSH fill;
    // Selected: flat selection frame, with the downed-selected fill when down and the selection
    // fill otherwise. Unselected: frame and fill both use the item brush. The enabled flag does
    // not change the result.
    if (selected) {
        FrameFlatSelRect(dc, r);
        fill = down ? ToolbarDownedSelBrushOf(bar) : ToolbarSelBrushOf(bar);
    } else {
        fill = ItemBrushOf(control);
        win::FrameRect(dc, &r, fill);
    }
    win::InflateRect(&r, -1, -1);
    win::FillRect(dc, &r, fill);
}

void F::GetArrowParams(TdxBarItemControl* control, TdxBarPaintType /*paintType*/, bool /*enabled*/,
    bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // The colour index starts as button text; an unselected arrow keeps it and the item brush.
    colorIndex = win::COLOR_BTNTEXT;
    if (!selected) {
        brush = ItemBrushOf(control);
        return;
    }
    // A selected arrow that is dropped down, or any selected arrow under high-contrast white, gets
    // the downed-selected brush and highlight text; other selected arrows get the selection brush.
    if (droppedDown || lookandfeel::IsHighContrastWhite()) {
        brush = ToolbarDownedSelBrushOf(bar);
        colorIndex = win::COLOR_HIGHLIGHTTEXT;
    } else
        brush = ToolbarSelBrushOf(bar);
}

HBRUSH F::GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool /*noGlyph*/,
    bool selected, bool down, bool pressed, bool flagFive, bool /*flagSix*/, bool dropDown) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // Checked in priority order: selected and pressed or down (the owner brush for a down
    // drop-down), selected, down, a menu glyph without flagFive, and lastly the item brush.
    if (selected && (pressed || down))
        return dropDown && down ? BarControlOwnerBrushOf(bar) : ToolbarDownedSelBrushOf(bar);
    if (selected)
        return ToolbarSelBrushOf(bar);
    if (down)
        return ToolbarDownedBrushOf(bar);
    if (paintType == ptMenu && !flagFive)
        return ToolbarBrushOf(bar);
    return ItemBrushOf(control);
}

int F::LoweredBorderSize(TdxBarItemControl* control) const
{
    (void)control;
    return 1;
}

int F::TextAreaOffset(TdxBarItemControl* control) const
{
    // In sub-menus the text starts after a column as wide as the text size plus 3 pixels; on
    // toolbars it starts at 0.
    return IsInSubMenu(control) ? TextSizeOf(control) + 3 : 0;
}

void F::DrawQuickCustItemFrame(
    TdxBarItemControl* control, HDC dc, RECT& cell, RECT& rest, bool selected) const
{
    // The square at the cell's left is framed with the toolbar background only when unselected.
    const RECT square { cell.left, cell.top, cell.left + (cell.bottom - cell.top), cell.bottom };
    if (!selected)
        DrawBackgroundFrameRect(control, dc, square, ToolbarBrushOf(BarWindowOf(control)), false);
    // The cell shrinks by one pixel and is made square again; the rest of the row begins one pixel
    // right of it.
    win::InflateRect(&cell, -1, -1);
    cell.right = cell.left + (cell.bottom - cell.top);
    rest.left = cell.right + 1;
}

void F::DrawQuickCustItemFrameSelected(
    TdxBarItemControl* control, HDC dc, const RECT& cell, const RECT& rest, bool selected) const
{
    if (!selected)
        return;
    // The selected cell is framed and a 2-pixel strip right of the rest area is filled with the
    // selection brush.
    FrameFlatSelRect(dc, cell);
    const RECT edge { rest.right, rest.top, rest.right + 2, rest.bottom };
    win::FillRect(dc, &edge, ToolbarSelBrushOf(BarWindowOf(control)));
}

void F::CorrectButtonControlDefaultHeight(int& height) const
{
    height += 2;
}

void F::CorrectButtonControlDefaultWidth(TdxBarItemControl* control, int& width) const
{
    (void)control;
    width += 9;
}

void F::DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, int /*colorIndex*/,
    bool selected, bool pressed, bool droppedDown, bool dropDownEnabled, bool hasDropDownMenu,
    TdxBarPaintType paintType) const
{
    const bool menu = paintType == ptMenu;
    // On toolbars the arrow part starts one pixel further left, so it shares its left edge with
    // the button.
    if (!menu)
        --r.left;
    // The frame and fill are skipped only on a toolbar whose drop-down menu is open.
    if (menu || !droppedDown || !hasDropDownMenu) {
        if (selected)
            FrameFlatSelRect(dc, r);
        else
            FrameButtonControlArrow(control, dc, r, brush, menu);
        win::InflateRect(&r, -1, -1);
        DrawBackground(control, dc, r, brush, droppedDown || pressed || selected || NonRecentOf(control));
        win::InflateRect(&r, 1, 1);
    }
    const bool enabled = EnabledOf(control) && dropDownEnabled;
    const bool contrast = lookandfeel::IsHighContrastWhite();
    // In menus the arrow points right and is highlighted when selected under high-contrast white
    // or when dropped down; on toolbars it points down and is highlighted only when selected, not
    // dropped down and under high-contrast white.
    if (menu)
        DrawLargeItemArrow(
            dc, r, atRight, ArrowSizeOf(control), (contrast && selected) || droppedDown, enabled, true);
    else
        DrawItemArrow(dc, r, atDown, enabled, selected && !droppedDown && contrast, true);
}

void F::ComboControlDrawArrow(
    TdxBarItemControl* control, HDC dc, RECT r, bool selected, TdxBarPaintType paintType) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    auto* combo = dynamic_cast<TCustomdxBarComboControl*>(control);
    // The arrow box is the rightmost ComboBoxArrowWidth pixels of r (zero width without a bar),
    // and a combo control keeps it as its arrow rectangle.
    RECT box { r.right - (bar ? bar->ComboBoxArrowWidth() : 0), r.top, r.right, r.bottom };
    if (combo)
        combo->SetArrowRect(box);
    const bool enabled = EnabledOf(control);
    const bool droppedDown = combo && combo->DroppedDown();
    HBRUSH brush;
    int colorIndex;
    ComboControlGetArrowParams(control, paintType, enabled, selected, droppedDown, brush, colorIndex);
    // A selected arrow box is framed one pixel outside itself.
    if (selected) {
        RECT grown = box;
        win::InflateRect(&grown, 1, 1);
        FrameFlatSelRect(dc, grown);
    }
    FillComboControlArrowBox(control, dc, box, brush, enabled, selected, droppedDown, paintType);
    // The arrow is half the box width, made odd: a 12-pixel box gives 6 and then 7. It is centred
    // horizontally, and vertically through (top+bottom-w/2)/2; a box from 0 to 20 gives y (20-3)/2
    // = 8.
    int w = (box.right - box.left) / 2;
    if (w % 2 == 0)
        ++w;
    ComboControlDrawOneArrow(
        control, dc, (box.left + box.right - w) / 2, (box.top + box.bottom - w / 2) / 2, w, colorIndex);
}

void F::FrameButtonControlArrow(
    TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH /*brush*/, bool menu) const
{
    win::FrameRect(dc, &r, menu ? win::GetSysColorBrush(win::COLOR_BTNSHADOW) : ItemBrushOf(control));
}

void F::FillComboControlArrowBox(TdxBarItemControl* control, HDC dc, RECT& box, HBRUSH brush, bool enabled,
    bool selected, bool droppedDown, TdxBarPaintType /*paintType*/) const
{
    // A selected box is filled as a whole with the arrow brush and not framed.
    if (selected) {
        win::FillRect(dc, &box, brush);
        return;
    }
    // An unselected box gets a frame and an extra column just left of it, both in highlight when
    // enabled or the item brush when disabled, then the fill inside.
    const HBRUSH frame = enabled ? win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT) : ItemBrushOf(control);
    win::FrameRect(dc, &box, frame);
    const RECT column { box.left - 1, box.top, box.left, box.bottom };
    win::FillRect(dc, &column, frame);
    win::InflateRect(&box, -1, -1);
    win::FillRect(dc, &box, brush);
    // The box is passed by reference, so when dropped down the arrow drawn afterwards in
    // ComboControlDrawArrow lands one pixel right and one pixel down.
    if (droppedDown)
        win::OffsetRect(&box, 1, 1);
}

void F::ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
    bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const
{
    TdxBarItemControlPainter::ComboControlGetArrowParams(
        control, paintType, enabled, selected, droppedDown, brush, colorIndex);
    // An unselected combo arrow in a menu uses the toolbar brush; a disabled one is coloured with
    // button shadow whatever the base chose.
    if (paintType == ptMenu && !selected)
        brush = ToolbarBrushOf(BarWindowOf(control));
    if (!enabled)
        colorIndex = win::COLOR_BTNSHADOW;
}

void F::DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const
{
    (void)manager;
    RECT frame = r;
    // Shadow frame outside, window-coloured frame one pixel inside it.
    win::FrameRect(dc, &frame, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&frame, -1, -1);
    win::FrameRect(dc, &frame, win::GetSysColorBrush(win::COLOR_WINDOW));
}

int F::SubItemControlCaptionOffset(TdxBarItemControl* control) const
{
    // In a main menu, caption text starts 8 pixels in.
    if (ToolbarSiteOf(BarWindowOf(control)).IsMainMenu())
        return 8;
    return TdxBarItemControlPainter::SubItemControlCaptionOffset(control);
}

int F::SubItemControlDefaultHeight(TdxBarItemControl* control) const
{
    // Inside sub-menus, sub-items are 2 pixels taller and 9 pixels wider than the base painter
    // makes them.
    return TdxBarItemControlPainter::SubItemControlDefaultHeight(control) + (IsInSubMenu(control) ? 2 : 0);
}

int F::SubItemControlDefaultWidth(TdxBarItemControl* control) const
{
    return TdxBarItemControlPainter::SubItemControlDefaultWidth(control) + (IsInSubMenu(control) ? 9 : 0);
}

void F::SubItemControlDraw(
    TdxBarItemControl* control, HDC dc, RECT r, bool selected, bool down, TdxBarPaintType paintType) const
{
    const bool enabled = EnabledOf(control);
    const bool contrast = lookandfeel::IsHighContrastWhite();
    const int arrowSize = ArrowSizeOf(control);
    const int textSize = TextSizeOf(control);
    if (paintType == ptMenu) {
        RECT entry = r;
        DrawGlyphAndTextInSubMenu(control, dc, entry, selected, true, false);
        // In a menu, the right-pointing arrow starts arrowSize pixels into the last text-size-wide
        // column of the row.
        r.left = r.right - textSize + arrowSize;
        DrawLargeItemArrow(dc, r, atRight, arrowSize, selected && contrast, enabled, true);
        return;
    }
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(BarWindowOf(control));
    const TdxBarManager* manager = ManagerOf(control);
    DrawGlyph(control, r, nullptr, paintType, false, selected, down, false, false, false, true, false);
    RECT text = r;
    const bool showCaption = ShowsCaptionOf(control);
    // The caption is shifted past the glyph size when the item has an image or shows no caption;
    // otherwise it is shifted by the caption offset. It moves right on horizontal bars and down on
    // vertical ones.
    const int shift = ImageExistsOf(control) || !showCaption ? (manager ? manager->GlyphSize() : 0)
                                                             : SubItemControlCaptionOffset(control);
    if (paintType == ptHorz)
        text.left += shift;
    else
        text.top += shift;
    if (showCaption)
        DrawItemText(control, dc, CaptionOf(control), text, 0, enabled, selected && !down && contrast,
            paintType == ptVert, false, !contrast);
    // Main menu entries get no drop-down arrow.
    if (site.IsMainMenu())
        return;
    const int fontHeight = FontHeightOf(control);
    if (paintType == ptHorz) {
        // On other toolbars a smaller arrow goes in the last text-size region: pointing down at
        // the right end of horizontal bars, pointing right at the bottom of vertical ones.
        r.left = r.right - textSize / 2 + fontHeight / 2;
        DrawLargeItemArrow(dc, r, atDown, arrowSize - 1, selected && !down && contrast, enabled, true);
    } else {
        r.top = r.bottom - textSize / 2 + fontHeight / 2;
        DrawLargeItemArrow(dc, r, atRight, arrowSize - 1, selected && !down && contrast, enabled, true);
    }
}

void F::CustomComboDrawItem(
    TdxBarItem* combo, vcl::TCanvas* canvas, int index, const RECT& r, unsigned /*state*/, bool flag) const
{
    // The canvas's current brush fills the row; the text is drawn 2 pixels in, and 2 pixels down
    // when flag is set.
    canvas->FillRect(r);
    canvas->TextOut(r.left + 2, r.top + (flag ? 2 : 0), ComboTextOf(combo, index));
}

int F::EditControlCaptionWidth(TdxBarItemControl* control, int textWidth) const
{
    (void)control;
    // The caption area is the text width plus 11 pixels.
    return textWidth + 11;
}

void F::EditControlDrawBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // Checked in order: selected, menu, disabled, otherwise a background-coloured frame; r then
    // shrinks by the one-pixel border.
    if (selected)
        FrameFlatSelRect(dc, r);
    else if (paintType == ptMenu)
        win::FrameRect(dc, &r, ToolbarBrushOf(bar));
    else if (!EnabledOf(control))
        win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    else
        DrawBackgroundFrameRect(control, dc, r, ItemBrushOf(control), false);
    win::InflateRect(&r, -1, -1);
}

void F::EditControlDrawCaption(
    TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const
{
    const std::string caption = CaptionOf(control);
    const std::string text = GetTextOf(caption);
    win::SIZE extent {};
    // The caption width comes from the measured extent of GetTextOf(caption) in the DC's current
    // font.
    win::GetTextExtentPoint32A(dc, text, static_cast<int>(text.size()), &extent);
    RECT part { r.left, r.top, r.left + EditControlCaptionWidth(control, extent.cx), r.bottom };
    // r now starts after the caption, leaving the text field to the caller.
    r.left = part.right;
    const bool menu = paintType == ptMenu;
    HBRUSH brush = ItemBrushOf(control);
    // A selected caption in a menu is widened by one pixel, framed and filled with the selection
    // brush.
    if (menu && selected) {
        ++part.right;
        FrameFlatSelRect(dc, part);
        win::InflateRect(&part, -1, -1);
        brush = ToolbarSelBrushOf(BarWindowOf(control));
    }
    DrawBackground(control, dc, part, brush,
        menu && (selected || (IsEditCaptionShadedWhenNonRecent() && NonRecentOf(control))));
    // The text is drawn 5 pixels short of the caption part's right edge.
    part.right -= 5;
    DrawItemText(control, dc, caption, part, 2, EnabledOf(control), selected && menu, false, false,
        !lookandfeel::IsHighContrastWhite());
}

void F::EditControlDrawTextField(TdxBarItemControl* control, HDC dc, const RECT& r, bool /*flag*/) const
{
    // Always passes true to the base painter, whatever flag it was given.
    TdxBarItemControlPainter::EditControlDrawTextField(control, dc, r, true);
}

unsigned F::EditControlES_Style() const
{
    // Adds ES_MULTILINE to the base style, since the edit control honours the formatting rectangle
    // set through EM_SETRECTNP in EditControlPrepareEditWnd only when it is multi-line.
    return TdxBarItemControlPainter::EditControlES_Style() | win::ES_MULTILINE;
}

void F::EditControlPrepareEditWnd(TdxBarItemControl* /*control*/, win::HWND editWnd) const
{
    RECT r {};
    // The window rectangle is moved to the origin and inset 2 pixels, giving the formatting
    // rectangle in the edit's client coordinates; EM_SETRECTNP sets it without repainting.
    win::GetWindowRect(editWnd, &r);
    win::OffsetRect(&r, -r.left, -r.top);
    win::InflateRect(&r, -2, -2);
    win::SendMessage(editWnd, win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&r));
}

void F::EditControlUpdateWndText(TdxBarItemControl* control, win::HWND editWnd, bool flag) const
{
    // When flag is set, a WM_COMMAND carrying EN_CHANGE in the high word of wParam and the edit's
    // own handle in lParam is sent to the edit window itself, before the base painter updates the
    // text.
    if (flag)
        win::SendMessage(editWnd, win::WM_COMMAND, win::WPARAM(win::EN_CHANGE) << 16,
            static_cast<win::LPARAM>(editWnd.raw()));
    TdxBarItemControlPainter::EditControlUpdateWndText(control, editWnd, flag);
}

void F::SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot, bool closeButtonPressed,
    RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const
{
    dxBarPopupNCPaint(
        popup, showSysPanel, true, closeButtonHot, closeButtonPressed, closeButtonRect, gripRect, corner);
}

void F::DateNavigatorDrawButton(
    TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const
{
    (void)item;
    (void)pressed;
    // Shadow ring, then button-face ring, with the caption drawn in what remains.
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNFACE));
    win::InflateRect(&r, -1, -1);
    DateNavigatorDrawButtonCaption(dc, r, 0, caption, true);
}

void F::SpinEditControlDrawButton(TdxBarItemControl* control, HDC dc, const RECT& r, int arrowWidth,
    int arrowHeight, int upPartHeight, bool selected, TdxBarSpinEditButton button,
    TdxBarSpinEditButton activeButton, bool pressed) const
{
    RECT part = r;
    // The up part runs from the top to upPartHeight+1, the down part from upPartHeight to the
    // bottom, so they share one row. With top 0, bottom 20 and upPartHeight 10, the up part is
    // 0..11 and the down part 10..20.
    if (button == sbUp)
        part.bottom = r.top + upPartHeight + 1;
    else
        part.top = r.top + upPartHeight;
    const bool enabled = EnabledOf(control);
    RECT frame = part;
    // Only the button that is both active and pressed is drawn down.
    FrameAndFillRect(control, dc, frame, enabled, selected, button == activeButton && pressed);
    const int x = part.left + arrowHeight;
    // The arrow's x is left + arrowHeight; y is centred, with the up arrow moved down
    // arrowHeight-1 pixels. With the 0..11 part and arrowHeight 4, the up arrow's y is (11-4)/2+3
    // = 6.
    const int y = (part.top + part.bottom - arrowHeight) / 2 + (button == sbUp ? arrowHeight - 1 : 0);
    const int colorIndex = !enabled                      ? win::COLOR_BTNSHADOW
        : selected && lookandfeel::IsHighContrastWhite() ? win::COLOR_BTNFACE
                                                         : win::COLOR_BTNTEXT;
    SpinEditControlDrawOneArrow(dc, x, y, arrowWidth, arrowHeight, colorIndex, button);
}

void F::InPlaceSubItemControlDrawInMenu(
    TdxBarItemControl* control, HDC dc, bool selected, bool expanded, RECT r) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // The bottom pixel row keeps the item brush; the rest forms the framed and filled band.
    const RECT bottom { r.left, r.bottom - 1, r.right, r.bottom };
    win::FillRect(dc, &bottom, ItemBrushOf(control));
    RECT band { r.left, r.top, r.right, r.bottom - 1 };
    if (selected)
        FrameFlatSelRect(dc, band);
    else
        win::FrameRect(dc, &band, InPlaceSubItemControlBrush());
    win::InflateRect(&band, -1, -1);
    win::FillRect(dc, &band, selected ? ToolbarSelBrushOf(bar) : InPlaceSubItemControlBrush());
    const bool contrast = lookandfeel::IsHighContrastWhite();
    r.left += 5;
    DrawItemText(control, dc, CaptionOf(control), r, 0, true, true, false, false, selected && !contrast);
    // A disabled item shows its caption but no arrow.
    if (!EnabledOf(control))
        return;
    const int a = ArrowSizeOf(control);
    // Expanded, the arrow points down and starts at the last text-size column; collapsed, it
    // points right and starts arrowSize pixels further in.
    r.left = r.right - TextSizeOf(control) + (expanded ? 0 : a);
    DrawLargeItemArrow(dc, r, expanded ? atDown : atRight, a, !selected || contrast, true, true);
}

void F::FrameFlatSelRect(HDC dc, const RECT& r) const
{
    // Under the high-contrast black and 2 schemes the frame uses the highlight text colour; every
    // other scheme uses the shared flat selection frame.
    if (lookandfeel::IsHighContrastBlack() || lookandfeel::IsHighContrast2())
        lookandfeel::FrameRectByColor(dc, r, vcl::clHighlightText);
    else
        bars::FrameFlatSelRect(dc, r);
}

HBRUSH F::StaticBorderBrush(TdxBarItemControl* control, TdxBarStaticBorderStyle style) const
{
    (void)control;
    (void)style;
    return win::GetSysColorBrush(win::COLOR_BTNSHADOW);
}

void F::BarDrawBarControlOwner(
    TCustomdxBarControl* barControl, HDC dc, const RECT& r, TCustomdxBarControl* owner) const
{
    // Draws the owner border, then fills one pixel inside it with the owner brush.
    BarDrawBarControlOwnerBorder(barControl, dc, r, nullptr, owner);
    RECT inner = r;
    win::InflateRect(&inner, -1, -1);
    win::FillRect(dc, &inner, BarControlOwnerBrushOf(barControl));
}

void F::BarDrawBarControlOwnerBorder(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
    TdxBarItemControl* control, TCustomdxBarControl* owner) const
{
    win::HRGN saved;
    bool hadRgn = false;
    // The clip region is saved and changed only when the owner has a window; without one, only the
    // frame is drawn.
    const bool clipSaved = owner && owner->HandleAllocated();
    if (clipSaved) {
        SaveClipRgn(dc, saved, hadRgn);
        RECT link = SubMenuSiteOf(owner).OwnerLinkBounds();
        // The owner's link is in its client coordinates: bring it to the screen, then into ours.
        win::MapWindowPoints(owner->WindowHandle(), win::HWND(), reinterpret_cast<win::POINT*>(&link), 2);
        if (barControl && barControl->HandleAllocated())
            win::MapWindowPoints(
                win::HWND(), barControl->WindowHandle(), reinterpret_cast<win::POINT*>(&link), 2);
        // A non-empty link area is filled first and then excluded from the clip, so the frame
        // drawn next leaves a gap where the bar joins its owner's item.
        if (!win::IsRectEmpty(&link)) {
            BarDrawBarControlOwnerLink(barControl, dc, r, link, control);
            win::ExcludeClipRect(dc, link.left, link.top, link.right, link.bottom);
        }
    }
    BarDrawBarControlOwnerFrame(barControl, dc, r);
    // The clip region is restored only when it was saved above.
    if (clipSaved)
        RestoreClipRgn(dc, saved, hadRgn);
}

void F::BarDrawBarControlOwnerFrame(TCustomdxBarControl* barControl, HDC dc, const RECT& r) const
{
    win::FrameRect(dc, &r, FlatBrushesOf(ManagerOf(barControl)).border);
}

void F::BarDrawBarControlOwnerLink(TCustomdxBarControl* barControl, HDC dc, const RECT& /*r*/,
    const RECT& linkRect, TdxBarItemControl* /*control*/) const
{
    // The link area is filled with the owner brush, so the open bar and its owner's item share one
    // colour across the gap.
    win::FillRect(dc, &linkRect, BarControlOwnerBrushOf(barControl));
}

HBRUSH F::SubMenuControlGroupSeparatorBrush(TdxBarSubMenuControl* subMenu) const
{
    (void)subMenu;
    return win::GetSysColorBrush(win::COLOR_BTNSHADOW);
}

} // namespace bars
