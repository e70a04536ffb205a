// The base painter's operations on bar windows: toolbars (measures, marks, captions, borders,
// backgrounds, the status bar), dock sites and sub-menu windows. The item-control operations are
// in dxBarPainter.cpp.

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarPainterShapes.h"
#include "bars/BarXPLook.h"
#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstring>

namespace bars {

using P = TdxBarItemControlPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;
using vcl::TColor;

namespace {

// Pixels left between a floating bar's caption text and its close button.
constexpr int kCaptionCloseButtonGap = 2;

// Turns a system colour index into the brush handle that fill calls take. It goes through
// SysColorPseudoBrush rather than GetSysColorBrush, which the toolbar brush methods below call.
HBRUSH SysBrushValue(int colorIndex)
{
    return win::SysColorPseudoBrush(colorIndex);
}

// The height of "0" in the menu's font plus one.
int MarkHeightOf(TdxBarSubMenuControl* subMenu)
{
    // A null menu yields 0. SubMenuControlCalcDrawingConsts then passes that 0 on as the mark
    // height.
    return subMenu ? subMenu->Canvas()->TextHeight("0") + 1 : 0;
}

// The brush is created for each call and deleted right after the fill, so the caller is left
// holding no GDI object.
void FillSolid(HDC dc, const RECT& r, COLORREF color)
{
    const HBRUSH brush = win::CreateSolidBrush(color);
    win::FillRect(dc, &r, brush);
    win::DeleteObject(brush);
}

} // namespace

// Measures.

int P::RealButtonArrowWidth(const TdxBarManager* manager) const
{
    // The manager's arrow width is doubled for large icons and then forced odd. For example, a
    // width of 11 with large icons becomes 22 and then 23, while 11 with small icons stays 11.
    const int width = (manager->LargeIcons() ? 2 : 1) * manager->ButtonArrowWidth();
    return width % 2 == 0 ? width + 1 : width;
}

int P::RealLargeButtonArrowWidth(const TdxBarManager* manager) const
{
    // Passed through unchanged, with no doubling or odd-rounding, unlike RealButtonArrowWidth.
    return manager->LargeButtonArrowWidth();
}

bool P::BarIsBarSmall(TCustomdxBarControl* /*bar*/, const RECT& r) const
{
    // Only the rectangle's height decides this; the bar is ignored. A rectangle 16 pixels tall
    // counts as small, and one 17 pixels tall does not.
    return r.bottom - r.top < 17;
}

int P::BorderSizeX() const
{
    // The width comes from the system's sizing-frame metric, not from BarBorderSize.
    return win::GetSystemMetrics(win::SM_CXFRAME);
}

int P::BorderSizeY() const
{
    return win::GetSystemMetrics(win::SM_CYFRAME);
}

bool P::BarChildrenHaveShadows(TCustomdxBarControl* /*barControl*/) const
{
    // The base painter never draws shadows, either for a bar or for its children.
    return false;
}

bool P::BarHasShadow(TCustomdxBarControl* /*barControl*/) const
{
    return false;
}

int P::ComboBoxArrowWidth(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, int charWidth) const
{
    // For a character width of 8 this gives 15.
    return 2 * charWidth - 1;
}

int P::EditBorderSize(HDC /*dc*/) const
{
    // A fixed 6 pixels, whatever the device context.
    return 6;
}

int P::EditTextSize(TCustomdxBarControl* /*barControl*/, HDC dc, int textHeight) const
{
    // Adds the fixed edit border to the text height: a text height of 13 gives 19.
    return EditBorderSize(dc) + textHeight;
}

int P::BarBeginGroupSideSize() const
{
    // Half of what is left of the group size after two pixels, rounded down. A size of 8 gives 3.
    // BarDrawBeginGroup leaves this margin on each side of its etched line.
    return (BarBeginGroupSize() - 2) / 2;
}

void P::BarBorderPaintSizes(TCustomdxBarControl* /*bar*/, RECT& r) const
{
    const int b = BarBorderSize();
    // The same BarBorderSize thickness is used on all four sides.
    r = RECT { b, b, b, b };
}

void P::BarBorderSizes(TdxBar* /*bar*/, TdxBarDockingStyle /*style*/, RECT& r) const
{
    // A fixed 2 pixels on every side, whatever the bar or its docking style.
    r = RECT { 2, 2, 2, 2 };
}

int P::BarCaptionAreaSize() const
{
    // One pixel taller than BarCaptionSize.
    return BarCaptionSize() + 1;
}

int P::BarCaptionSize() const
{
    // The system's small-caption height is read on every call, so changes to system metrics are
    // picked up at once.
    win::NONCLIENTMETRICS metrics;
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics.iSmCaptionHeight;
}

win::SIZE P::BarCloseButtonSize() const
{
    // A square whose side is the small-caption height; BarDrawFloatingBarCaption takes the same
    // width off the caption text.
    return win::SIZE { BarCaptionSize(), BarCaptionSize() };
}

win::SIZE P::StatusBarGripSize(TdxBarManager* /*manager*/) const
{
    // Sized from the horizontal scroll bar metrics.
    return win::SIZE { win::GetSystemMetrics(win::SM_CXHSCROLL), win::GetSystemMetrics(win::SM_CYHSCROLL) };
}

int P::StatusBarTopBorderSize(TdxBarManager* /*manager*/) const
{
    return 2;
}

// Colours and brushes.

COLORREF P::BarCaptionBkColor(TCustomdxBarControl* /*bar*/, bool active) const
{
    // Only the active flag changes the colour here.
    return win::GetSysColor(active ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION);
}

COLORREF P::BarCaptionColor(TCustomdxBarControl* /*bar*/, bool /*active*/) const
{
    // The same colour whether or not the caption is active.
    return win::GetSysColor(win::COLOR_CAPTIONTEXT);
}

COLORREF P::BarMarkArrowColor(TCustomdxBarControl* /*bar*/, TdxBarMarkState /*state*/) const
{
    // Every mark state gets the caption text colour.
    return win::GetSysColor(win::COLOR_CAPTIONTEXT);
}

int P::GetDrawMarkElementColor(TCustomdxBarControl* /*bar*/) const
{
    // Returns a system colour index, not a COLORREF.
    return win::COLOR_BTNTEXT;
}

HBRUSH P::BarControlOwnerBrush(TdxBarManager* manager) const
{
    // Uses the toolbars brush of the manager's flat brush set.
    return FlatBrushesOf(manager).toolbars;
}

HBRUSH P::BarToolbarBrush(TCustomdxBarControl* /*barControl*/) const
{
    return win::GetSysColorBrush(win::COLOR_BTNFACE);
}

HBRUSH P::BarToolbarBrushEx(TCustomdxBarControl* barControl) const
{
    // BarToolbarBrushEx2, BarToolbarBrushEx and BarToolbarBrush form a chain, so in this painter
    // all three yield the button-face brush.
    return BarToolbarBrush(barControl);
}

HBRUSH P::BarToolbarDownedBrush(TCustomdxBarControl* /*barControl*/) const
{
    // A pressed ("downed") toolbar uses the shared pattern brush, not a solid colour.
    return PatternBrush();
}

HBRUSH P::BarToolbarDownedSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return win::GetSysColorBrush(win::COLOR_BTNFACE);
}

HBRUSH P::BarToolbarSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return win::GetSysColorBrush(win::COLOR_HIGHLIGHT);
}

HBRUSH P::BarToolbarBrushEx2(TCustomdxBarControl* barControl) const
{
    return BarToolbarBrushEx(barControl);
}

// Backgrounds.

void P::DockControlFillBackground(TdxDockControl* /*dock*/, HDC dc, const RECT& r, const RECT& origin,
    const RECT& /*third*/, HBRUSH brush, TColor color) const
{
    // The origin aligns the fill, the third rectangle is ignored, and no background bitmap is
    // passed.
    FillRectWithBackground(dc, r, origin, brush, color, nullptr);
}

void P::StatusBarFillBackground(TCustomdxBarControl* /*bar*/, HDC dc, const RECT& r, const RECT& origin,
    const RECT& /*third*/, HBRUSH brush, TColor color) const
{
    // Same fill as the dock background: no bitmap, and the third rectangle is ignored.
    FillRectWithBackground(dc, r, origin, brush, color, nullptr);
}

void P::BarDrawDockedBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r, const RECT& origin,
    HBRUSH brush, TColor color) const
{
    // The dock's background runs on without seams across every toolbar docked in it.
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(barControl);
    // The origin is shifted by the bar's position in the dock, so the fill is aligned in dock
    // coordinates. A bar at (120, 26) turns an origin of (0, 0) into (120, 26).
    RECT moved = origin;
    const win::POINT at = site.PositionInDock();
    win::OffsetRect(&moved, at.x, at.y);
    site.DockFillBackground(dc, r, moved, brush, color);
}

void P::BarDrawFloatingBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
    const RECT& origin, HBRUSH brush, TColor color) const
{
    // A null bar, or a manager without backgrounds, leaves the bitmap null, so only the brush or
    // colour is used.
    const TdxBarManager* manager = barControl ? barControl->BarManager() : nullptr;
    FillRectWithBackground(
        dc, r, origin, brush, color, manager && manager->Backgrounds() ? manager->Backgrounds()->Bar() : nullptr);
}

void P::BarDrawOwnerLink(TCustomdxBarControl* barControl, HDC dc) const
{
    const RECT link = SubMenuSiteOf(barControl).OwnerLinkBounds();
    // An empty owner-link rectangle means there is nothing to join, so nothing is drawn.
    if (win::IsRectEmpty(&link))
        return;
    win::FillRect(dc, &link, BarControlOwnerBrushOf(barControl));
}

void P::BarCaptionFillBackground(TCustomdxBarControl* /*bar*/, HDC dc, const RECT& r, HBRUSH brush) const
{
    // BarDrawFloatingBarCaption calls this only when the caption is transparent.
    win::FillRect(dc, &r, brush);
}

// Toolbars.

void P::BarDrawGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    // The background is laid down first so the transparent grip is drawn on top of it.
    FillBackgroundOf(bar, dc, r, brush, vcl::clNone);
    DrawTransparentSizeGrip(dc, r);
}

void P::BarDrawMarkArrow(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    // For r = {0, 0, 11, 20}: sum is 16, so p1 is (2, 8). The points are (2, 8), (8, 8) and (5,
    // 11), a downward triangle seven pixels wide. The sum % 2 term rounds an odd half down.
    const int sum = r.top + r.bottom - 4;
    const win::POINT p1 { (r.left + r.right - 7) / 2, sum / 2 + sum % 2 };
    const win::POINT points[3] = { p1, { p1.x + 6, p1.y }, { p1.x + 3, p1.y + 3 } };
    FillTriangle(dc, points, BarMarkArrowColor(bar, ToolbarSiteOf(bar).MarkState()));
}

// Empty in the base painter, so the calls from BarDrawMarkElements draw nothing here.
void P::BarDrawMarkAtPos(TCustomdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, int /*position*/) const
{
}

// The base painter paints no separate mark background.
void P::BarDrawMarkBackground(
    TCustomdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    // Without hidden items there is nothing to mark.
    if (!site.HasHiddenItems())
        return;
    // A horizontal bar places its two marks 2 and 6 pixels from the left; a vertical one places
    // them 9 and 5 pixels above the bottom.
    if (!site.IsVertical()) {
        BarDrawMarkAtPos(bar, dc, r, r.left + 2);
        BarDrawMarkAtPos(bar, dc, r, r.left + 6);
    } else {
        BarDrawMarkAtPos(bar, dc, r, r.bottom - 9);
        BarDrawMarkAtPos(bar, dc, r, r.bottom - 5);
    }
}

void P::BarOffsetFloatingBarCaption(TCustomdxBarControl* bar, int& x, RECT& /*r*/) const
{
    // The caption text starts 3 pixels right of the mark's non-client rectangle; the rectangle
    // argument is left unchanged.
    x = ToolbarSiteOf(bar).MarkNCRect().right + 3;
}

void P::BarDrawBeginGroup(TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const
{
    // With a side size s, strips s wide on both sides of the band are filled with the background.
    // The band is then shrunk by s and an etched edge is drawn on its top (horizontalLine) or
    // left.
    const int s = BarBeginGroupSideSize();
    if (horizontalLine) {
        FillBackgroundOf(bar, dc, RECT { r.left, r.top, r.right, r.top + s }, brush, vcl::clNone);
        FillBackgroundOf(bar, dc, RECT { r.left, r.bottom - s, r.right, r.bottom }, brush, vcl::clNone);
        win::InflateRect(&r, 0, -s);
        win::DrawEdge(dc, &r, win::EDGE_ETCHED, win::BF_TOP);
    } else {
        FillBackgroundOf(bar, dc, RECT { r.left, r.top, r.left + s, r.bottom }, brush, vcl::clNone);
        FillBackgroundOf(bar, dc, RECT { r.right - s, r.top, r.right, r.bottom }, brush, vcl::clNone);
        win::InflateRect(&r, -s, 0);
        win::DrawEdge(dc, &r, win::EDGE_ETCHED, win::BF_LEFT);
    }
}

void P::BarDrawCaptionElement(TCustomdxBarControl* bar, HDC dc, RECT r, TdxBarMarkState state) const
{
    // With no mark state the element is only filled with the caption background colour.
    if (state == msNone) {
        FillSolid(dc, r, ToolbarSiteOf(bar).GetCaptionBkColor());
        return;
    }
    // A selected or pressed element gets a flat frame; its one-pixel-inset interior is filled with
    // the selected brush or the pressed-selected brush.
    bars::FrameFlatSelRect(dc, r);
    win::InflateRect(&r, -1, -1);
    win::FillRect(dc, &r, state == msSelected ? ToolbarSelBrushOf(bar) : ToolbarDownedSelBrushOf(bar));
}

void P::BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    // A floating bar without a visible close button could not be closed by the user.
    win::UINT state = win::DFCS_CAPTIONCLOSE;
    if (ToolbarSiteOf(bar).CloseButtonState() == msPressed)
        state |= win::DFCS_PUSHED;
    // A local copy is passed, so the caller's const rectangle is untouched.
    RECT cell = r;
    win::DrawFrameControl(dc, &cell, win::DFC_CAPTION, state);
}

// The base painter draws no docked border.
void P::BarDrawDockedBarBorder(
    TCustomdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

// The base painter draws no floating border, and both rectangles are left unchanged.
void P::BarDrawFloatingBarBorder(
    TCustomdxBarControl* /*bar*/, HDC /*dc*/, RECT& /*r*/, RECT& /*second*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawFloatingBarCaption(
    TCustomdxBarControl* bar, HDC dc, RECT& captionRect, RECT& /*second*/, HBRUSH brush) const
{
    // Paints the strip, the background, then the close button, text and mark in that order. Each
    // step narrows captionRect, and the narrowed rectangle reaches the caller through the
    // reference.
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    win::NONCLIENTMETRICS metrics;
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // A one-pixel strip directly under the caption is filled with the bar brush.
    const RECT below { captionRect.left, captionRect.bottom, captionRect.right, captionRect.bottom + 1 };
    win::FillRect(dc, &below, brush);
    const bool transparent = BarCaptionTransparent();
    if (transparent)
        BarCaptionFillBackground(bar, dc, captionRect, brush);
    if (site.CanClose()) {
        // A caption-height square on the right is reserved for the close button before the text
        // rectangle is used.
        captionRect.right -= BarCaptionSize();
        // A button wider than the caption's square (a themed one) reaches further left; the text
        // keeps a small gap to whichever edge comes first, so no glyph runs into the button.
        const RECT close = site.CloseButtonRectNC();
        if (!win::IsRectEmpty(&close)) {
            // For example, if the right edge is 180 after that reduction and the button starts at
            // 176, textRight is 174. An opaque caption then has 174 to 180 filled with its
            // background colour.
            const int textRight = std::min(captionRect.right, close.left) - kCaptionCloseButtonGap;
            // The opaque text fills only up to its clip edge: the gap takes the caption's colour.
            if (!transparent && textRight < captionRect.right)
                FillSolid(dc, RECT { textRight, captionRect.top, captionRect.right, captionRect.bottom },
                    site.GetCaptionBkColor());
            captionRect.right = textRight;
        }
        site.DrawCloseButton(dc);
    }
    // Text starts after the mark when there is one, otherwise 2 pixels in from the left.
    int x = captionRect.left;
    if (site.MarkExists())
        BarOffsetFloatingBarCaption(bar, x, captionRect);
    else
        x += 2;
    // When the close button leaves no width, no text or font work is done; the mark is still
    // drawn.
    if (captionRect.right - captionRect.left > 0) {
        win::LOGFONT logFont = metrics.lfSmCaptionFont;
        const TdxBarManager* manager = ManagerOf(bar);
        // A null manager keeps the system small-caption font untouched.
        if (manager && !manager->UseSystemFont()) {
            if (vcl::TFont* font = site.CaptionFont()) {
                // strncpy leaves the name unterminated when it fills the buffer, hence the
                // explicit terminator on the next line.
                std::strncpy(logFont.lfFaceName, font->Name().c_str(), sizeof(logFont.lfFaceName) - 1);
                logFont.lfFaceName[sizeof(logFont.lfFaceName) - 1] = '\0';
            }
            // A negative lfHeight is a character height, so this raises any smaller font to 11
            // pixels. A height of -8 becomes -11, while -13 stays as it is.
            if (logFont.lfHeight > -11)
                logFont.lfHeight = -11;
        }
        // The font is created for this paint only; it is deselected and deleted after the text is
        // drawn.
        const win::HFONT font = win::CreateFontIndirect(&logFont);
        const win::HGDIOBJ oldFont = win::SelectObject(dc, font);
        win::SetTextColor(dc, site.GetCaptionColor());
        win::SetBkColor(dc, site.GetCaptionBkColor());
        // Transparent captions switch the mode and keep the old one. Opaque ones only read the
        // current mode, so the restore below changes nothing for them.
        const int oldMode = transparent ? win::SetBkMode(dc, win::TRANSPARENT) : win::GetBkMode(dc);
        const std::string caption = site.Caption();
        win::SIZE extent {};
        win::GetTextExtentPoint32A(dc, caption, static_cast<int>(caption.size()), &extent);
        // Centred vertically: for a caption from 0 to 18 with text 14 tall, y is 2. ETO_CLIPPED
        // keeps the text inside captionRect, which an opaque caption also fills with its
        // background colour.
        win::ExtTextOutA(dc, x, (captionRect.top + captionRect.bottom - extent.cy) / 2,
            win::ETO_CLIPPED | (transparent ? 0 : win::ETO_OPAQUE), &captionRect, caption);
        win::SetBkMode(dc, oldMode);
        win::SelectObject(dc, oldFont);
        win::DeleteObject(font);
    }
    // The mark is drawn last, on top of whatever the caption painting left.
    if (site.MarkExists())
        site.DrawMark(dc);
}

void P::BarDrawMark(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    // In the base painter the mark is only the arrow.
    BarDrawMarkArrow(bar, dc, r);
}

void P::BarDrawMarks(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    // Background first, then the mark elements over it.
    BarDrawMarkBackground(bar, dc, r, brush);
    BarDrawMarkElements(bar, dc, r);
}

void P::BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed,
    HDC dc, const RECT& r) const
{
    // The buttons of a window caption, pushed while held down on them.
    win::UINT state = button == mdibMinimize ? win::DFCS_CAPTIONMIN
        : button == mdibRestore              ? win::DFCS_CAPTIONRESTORE
                                             : win::DFCS_CAPTIONCLOSE;
    // The pushed look needs both pressed and selected, so a button pressed while the pointer has
    // left it draws raised.
    if (pressed && selected)
        state |= win::DFCS_PUSHED;
    if (!ToolbarSiteOf(bar).MDIButtonEnabled(button))
        state |= win::DFCS_INACTIVE;
    RECT cell = r;
    win::DrawFrameControl(dc, &cell, win::DFC_CAPTION, state);
}

void P::BarDrawStatusBarGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    // The grip takes a block at the bottom as tall as the scroll bar metric; the part above it is
    // filled with the bar background.
    const win::SIZE size = StatusBarGripSize(ManagerOf(bar));
    BarDrawGrip(bar, dc, RECT { r.left, r.bottom - size.cy, r.right, r.bottom }, brush);
    FillBackgroundOf(bar, dc, RECT { r.left, r.top, r.right, r.bottom - size.cy }, brush, vcl::clNone);
}

void P::BarDrawStatusBarTopBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    // The top border is drawn as plain bar background.
    FillBackgroundOf(bar, dc, r, brush, vcl::clNone);
}

RECT P::BarMarkRect(TCustomdxBarControl* bar) const
{
    return BarMarkItemRect(bar);
}

RECT P::BarMarkItemRect(TCustomdxBarControl* /*bar*/) const
{
    // An empty rectangle, so the invalidation of a docked bar's mark below covers nothing in this
    // painter.
    return RECT {};
}

void P::BarMarkRectInvalidate(TCustomdxBarControl* bar) const
{
    // Without a window handle there is nothing to repaint.
    if (!bar || !bar->HandleAllocated())
        return;
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    // A docked bar's mark is in its client area, so invalidating the rectangle without erasing is
    // enough.
    if (site.DockingStyle() != dsNone) {
        const RECT mark = BarMarkItemRect(bar);
        win::InvalidateRect(bar->WindowHandle(), &mark, false);
        return;
    }
    // A floating bar's mark sits in its caption, outside the client area.
    const HDC dc = win::GetWindowDC(bar->WindowHandle());
    site.DrawMark(dc);
    win::ReleaseDC(bar->WindowHandle(), dc);
}

// Sub-menus.

int P::SubMenuControlArrowsOffset() const
{
    return 2;
}

int P::SubMenuControlBeginGroupSize() const
{
    return 10;
}

int P::SubMenuControlBorderSize() const
{
    return 3;
}

bool P::SubMenuControlIsOffsetRecentGroupNeeded() const
{
    return false;
}

int P::SubMenuControlMarkArrowSize(TdxBarSubMenuControl* /*subMenu*/, int height) const
{
    // A height of 16 gives 5.
    return (height - 6) / 2;
}

int P::SubMenuControlMarkRectOffset() const
{
    return 1;
}

void P::SubMenuControlOffsetDetachCaptionRect(RECT& r) const
{
    // The detach caption is inset 3 pixels on each side.
    win::InflateRect(&r, -3, -3);
}

// The base painter leaves the brush unchanged.
void P::SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* /*subMenu*/, HBRUSH& /*brush*/) const { }

HBRUSH P::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* /*subMenu*/) const
{
    return SysBrushValue(win::COLOR_BTNFACE);
}

int P::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const
{
    // The site's detach caption size plus 3 pixels of surrounding area.
    return SubMenuSiteOf(subMenu).GetDetachCaptionSize() + 3;
}

void P::SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize, int& dropDownArrowWidth,
    int& markHeight, int& normalItemHeight) const
{
    // A text size of 16 gives 13. textSize is read here but never changed.
    dropDownArrowWidth = (textSize / 4) * 3 + 1;
    markHeight = MarkHeightOf(subMenu);
    const int arrowSize = SubMenuControlMarkArrowSize(subMenu, markHeight);
    // An odd arrow size makes the mark height shrink until the arrow size is even. A mark height
    // of 16 gives arrow size 5, so the mark height becomes 14 and the arrow size 4.
    if (arrowSize % 2 != 0)
        markHeight = (arrowSize - 1) * 2 + 6;
    // Every plain item is 19 pixels tall in this painter.
    normalItemHeight = 19;
}

void P::SubMenuControlCalcRect(
    TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const
{
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // A non-detachable menu starts its items 2 pixels down. The rectangle starts with zero height,
    // right of the bar plus 2 pixels and 2 pixels short of the client width.
    const int d = site.Detachable() ? 0 : 2;
    const int clientWidth = subMenu ? subMenu->ClientWidth() : 0;
    r = RECT { site.GetBarSize() + 2, d, clientWidth - 2, d };
    // Without a position, the height is limited to the client height less 2 and less one text size
    // when a mark row exists. With a position, x is reset and the limit is INT_MAX.
    if (!position) {
        const int clientHeight = subMenu ? subMenu->ClientHeight() : 0;
        heightLimit = clientHeight - 2 - (site.MarkExists() && subMenu ? subMenu->TextSize() : 0);
    } else {
        position->x = 0;
        heightLimit = 2147483647;
    }
}

void P::SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const
{
    if (!size)
        return;
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // A zero width becomes a default of 100. Any other width grows by the bar size plus 6.
    size->x = size->x == 0 ? 100 : size->x + site.GetBarSize() + 6;
    // When items end at most 2 pixels down or a mark exists, one text size is added for the mark
    // row or empty area.
    if ((extent.top <= 2 || site.MarkExists()) && subMenu)
        extent.top += subMenu->TextSize();
    // The height adds 4 pixels and, for a detachable menu, the detach caption area.
    size->y = extent.top + 4 + (site.Detachable() ? SubMenuControlDetachCaptionAreaSize(subMenu) : 0);
}

void P::SubMenuControlDrawArrow(TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, bool up) const
{
    if (!subMenu)
        return;
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    const int t = subMenu->TextSize();
    // For a text size of 16, s is 4. The up arrow then has its base at y 9 and its tip at 6, and
    // the triangle is 6 pixels wide around cx.
    const int s = t / 3 - 1;
    const int cx = (subMenu->ClientWidth() - site.GetBarSize()) / 2;
    int y;
    if (up)
        y = (t - s) / 2 + s - 1;
    else if (site.MarkExists())
        y = r.bottom - (t - s) / 2 - s;
    else
        y = subMenu->ClientHeight() - (t - s) / 2 - s;
    const int tip = up ? y - (s - 1) : y + s - 1;
    const win::POINT points[3] = { { cx - (s - 1), y }, { cx + s - 1, y }, { cx, tip } };
    FillTriangle(dc, points, win::GetSysColor(win::COLOR_BTNTEXT));
    // The arrow is clipped out so that the background painted next leaves it intact.
    win::POINT grown[3] = { points[0], points[1], points[2] };
    if (up) {
        grown[0].x -= 1;
        grown[0].y += 1;
        grown[1].x += 2;
        grown[1].y += 1;
        grown[2].y -= 1;
    } else {
        grown[1].x += 1;
        grown[2].y += 1;
    }
    const win::HRGN region = win::CreatePolygonRgn(grown, 3, win::WINDING);
    win::ExtSelectClipRgn(dc, region, win::RGN_DIFF);
    // ExtSelectClipRgn copies the region into the DC, so it can be deleted at once.
    win::DeleteObject(region);
}

void P::SubMenuControlDrawMark(TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, bool selected) const
{
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    const int m = site.MarkArrowSize();
    // A zero or negative arrow size draws no mark.
    if (m <= 0)
        return;
    const COLORREF color = win::GetSysColor(
        lookandfeel::IsHighContrastWhite() && selected ? win::COLOR_BTNFACE : win::COLOR_BTNTEXT);
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
    const win::HGDIOBJ old = win::SelectObject(dc, pen);
    // The m rows of lines are centred in a block 2m tall inside MarkHeight.
    const int x = (r.left + r.right - (m + 1)) / 2;
    const int y0 = (site.MarkHeight() - 2 * m) / 2 + r.top;
    for (int y = y0; y < y0 + m; ++y) {
        // Rows in the second half are moved down by m / 2, giving two stacked chevrons. For m = 4
        // the rows are y0, y0+1, y0+4 and y0+5.
        const int row = y >= y0 + m / 2 ? y + m / 2 : y;
        win::MoveToEx(dc, x, row, nullptr);
        win::LineTo(dc, x + m / 2, row + m / 2);
        win::LineTo(dc, x + m + 1, row - 1);
    }
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

void P::SubMenuControlDrawArrowsArea(
    TdxBarSubMenuControl* subMenu, HDC dc, HBRUSH /*brush*/, int visibleCount) const
{
    if (!subMenu)
        return;
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    const HBRUSH itemsBrush = ToolbarItemsBrushOf(subMenu);
    const int t = subMenu->TextSize();
    const int top = site.TopIndex();
    // The arrow is drawn first and clipped out, so the item background filled next leaves it
    // intact; the clip is then reset.
    if (site.UpArrowExists()) {
        if (TdxBarItemControl* first = site.VisibleControl(top)) {
            const RECT r = first->ItemRect();
            SubMenuControlDrawArrow(subMenu, dc, r, true);
            DrawBackground(first, dc, r, itemsBrush, false);
            win::SelectClipRgn(dc, win::HRGN());
        }
    }
    // Without a last visible item, the fill below starts at the top of a client-wide rectangle.
    TdxBarItemControl* last = site.VisibleControl(top + visibleCount - 1);
    RECT r = last ? site.ItemRectEx(last) : RECT { 0, 0, subMenu->ClientWidth(), 0 };
    if (site.DownArrowExists() && last) {
        SubMenuControlDrawArrow(subMenu, dc, r, false);
        // A last item that starts a non-recent run gets a one-pixel line across its top. The line
        // is shadow-coloured if the item is non-recent, highlight otherwise, and the rest of the
        // item fill starts one pixel lower.
        if (NonRecentRunStartOf(last)) {
            const RECT line { r.left - 1, r.top, r.right + 1, r.top + 1 };
            DrawBackground(last, dc, line,
                SysBrushValue(NonRecentOf(last) ? win::COLOR_BTNSHADOW : win::COLOR_BTNHIGHLIGHT), false);
            ++r.top;
        }
        DrawBackground(last, dc, r, itemsBrush, false);
    }
    // The gap from the last item down to the arrows offset, and above the mark row if one exists,
    // gets the items brush. The down arrow's clip is still active during this fill.
    r.top = r.bottom;
    r.bottom = subMenu->ClientHeight() - SubMenuControlArrowsOffset() - (site.MarkExists() ? t : 0);
    DrawBackground(last, dc, r, itemsBrush, false);
    if (site.DownArrowExists())
        win::SelectClipRgn(dc, win::HRGN());
    // The mark row is a spacer of text size minus mark height, then the mark cell. A selected mark
    // gets a raised edge around a non-recent fill. The chevron is always drawn unselected.
    if (site.MarkExists()) {
        const int markHeight = site.MarkHeight();
        r.top = r.bottom;
        r.bottom = r.top + t - markHeight;
        DrawBackground(last, dc, r, itemsBrush, false);
        r.top = r.bottom;
        r.bottom = r.top + markHeight;
        if (site.MarkState() == msSelected) {
            win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_RECT);
            win::InflateRect(&r, -1, -1);
            DrawBackground(last, dc, r, site.NonRecentBrush(), false);
            win::InflateRect(&r, 1, 1);
        } else
            DrawBackground(last, dc, r, itemsBrush, false);
        SubMenuControlDrawMark(subMenu, dc, r, false);
    }
}

void P::SubMenuControlDrawBackground(
    TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, HBRUSH brush, TColor color) const
{
    // The rectangle is its own origin, so the site's bitmap is aligned to the painted area.
    FillRectWithBackground(dc, r, r, brush, color, SubMenuSiteOf(subMenu).BackgroundBitmap());
}

void P::SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    // One-pixel left and top lines in button face, with a raised outer edge on the right and
    // bottom.
    const HBRUSH face = SysBrushValue(win::COLOR_BTNFACE);
    const RECT left { r.left, r.top, r.left + 1, r.bottom - 1 };
    const RECT top { r.left + 1, r.top, r.right - 1, r.top + 1 };
    win::FillRect(dc, &left, face);
    win::FillRect(dc, &top, face);
    win::DrawEdge(dc, &r, win::BDR_RAISEDOUTER, win::BF_RIGHT | win::BF_BOTTOM);
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // Only detachable menus get the inner edge, the frame around the detach caption area and the
    // caption itself.
    if (!site.Detachable())
        return;
    win::InflateRect(&r, -1, -1);
    win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_LEFT | win::BF_TOP | win::BF_RIGHT);
    win::InflateRect(&r, -1, -1);
    r.bottom = r.top + SubMenuControlDetachCaptionAreaSize(subMenu) - 1;
    win::FrameRect(dc, &r, face);
    SubMenuControlDrawDetachCaption(subMenu, dc, site.DetachCaptionRect());
}

void P::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const
{
    // A detachable menu's client frame starts 2 pixels higher. The caller's rectangle keeps that
    // shift, and the one-pixel inset after the edge is also passed back.
    if (SubMenuSiteOf(subMenu).Detachable())
        r.top -= 2;
    win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_RECT);
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, brush);
}

void P::SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    const bool selected = SubMenuSiteOf(subMenu).DetachCaptionSelected();
    // The detach caption is a plain fill in the active or inactive caption colour, depending on
    // its selection.
    win::FillRect(dc, &r, SysBrushValue(selected ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION));
}

void P::SubMenuControlDrawBeginGroup(
    TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int offset) const
{
    // A non-recent item's band reaches offset pixels further left and 2 further right. A
    // non-recent item starting its run instead moves up a pixel, takes the toolbar brush and does
    // not widen.
    int k = NonRecentOf(control) ? 1 : 0;
    HBRUSH brush = ItemBrushOf(control);
    if (NonRecentRunStartOf(control) && NonRecentOf(control)) {
        --r.top;
        k = 0;
        brush = ToolbarBrushOf(subMenu);
    }
    const bool solid = NonRecentOf(control) && !NonRecentRunStartOf(control);
    const int groupSize = SubMenuControlBeginGroupSize();
    // The band is the 10 pixels above the item. For r.top 50 it spans 40 to 50, the four fills
    // cover all but its centre, and the etched line lands at y 44, indented on both sides.
    RECT band { r.left, r.top - groupSize, r.right, r.top };
    const int indent = SubMenuBeginGroupIndent();
    const int left = band.left - k * offset;
    const int right = band.right + 2 * k;
    const RECT parts[4]
        = { { left, band.top, right, band.top + 4 }, { left, band.bottom - 4, right, band.bottom },
              { left, band.top + 4, band.left + indent, band.bottom - 4 },
              { band.right - indent, band.top + 4, right, band.bottom - 4 } };
    for (const RECT& part : parts)
        DrawBackground(control, dc, part, brush, solid);
    win::InflateRect(&band, -indent, -4);
    win::DrawEdge(dc, &band, win::EDGE_ETCHED, win::BF_TOP);
}

// The base painter draws no item frame.
void P::SubMenuControlDrawItemFrame(TdxBarSubMenuControl* /*subMenu*/, TdxBarItemControl* /*control*/,
    HDC /*dc*/, const RECT& /*r*/, int /*index*/, int /*indent*/) const
{
}

} // namespace bars
