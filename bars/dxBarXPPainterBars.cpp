// The XP painter's operations on bar windows: the themed and cached dock and status-bar
// backgrounds with their band lines, grips, separators, marks, caption and MDI buttons, the
// measures read from the theme, and the sub-menu frame.

#include "bars/BarGlobals.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarXPLook.h"
#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarXPPainter.h"
#include "bars/dxDockControl.h"
#include "lookandfeel/dxThemeManager.h"
#include "lookandfeel/dxUxTheme.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/ThemeParts.h"

#include <functional>

namespace bars {

using X = TdxBarItemControlXPPainter;
using lookandfeel::OpenTheme;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using vcl::TColor;

namespace {

// Flat painter used by the members below that delegate to the Flat look.
const TdxBarItemControlFlatPainter* XPBarsAsFlat()
{
    return TdxBarItemControlFlatPainter::Painter();
}

// Draws one part and state of the given theme class over r, with no clip rectangle.
void XPBarsDrawPart(lookandfeel::TdxThemedObjectType type, HDC dc, int part, int state, const RECT& r)
{
    lookandfeel::DrawThemeBackground(OpenTheme(type), dc, part, state, r, nullptr);
}

// The cache holds a picture of `whole`; one of another size is drawn anew by `paint`. A window
// without a cache gets the picture drawn in place, cut to r.
void XPFillFromCache(vcl::TBitmap* cache, HDC dc, const RECT& r, const RECT& origin, const RECT& whole,
    const std::function<void(HDC, const RECT&)>& paint)
{
    // An empty or inverted whole draws nothing, neither into the cache nor onto dc.
    const int w = whole.right - whole.left, h = whole.bottom - whole.top;
    if (w <= 0 || h <= 0)
        return;
    // Without a cache, the whole picture is clipped to r and shifted so that origin lands on r's
    // top-left. For example, whole {0,0,800,60} with origin at (100,20) and r at (5,5) gives
    // placed {-95,-15,705,45}; restoring the saved DC state removes the clip again.
    if (!cache) {
        const int saved = win::SaveDC(dc);
        win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        RECT placed = whole;
        win::OffsetRect(&placed, r.left - origin.left, r.top - origin.top);
        paint(dc, placed);
        win::RestoreDC(dc, saved);
        return;
    }
    // The cache is repainted only when its size differs from whole. A cache of the right size is
    // reused as it stands, so a changed picture of the same size is not redrawn here.
    if (cache->Width() != w || cache->Height() != h) {
        cache->SetSize(w, h);
        paint(cache->Canvas()->Handle(), RECT { 0, 0, w, h });
    }
    // Copies r's extent from the cache at origin's offset within whole. With whole at (0,0) and
    // origin at (100,20), the copy starts at cache pixel (100,20) wherever r lies.
    win::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, cache->Canvas()->Handle(),
        origin.left - whole.left, origin.top - whole.top, win::SRCCOPY);
}

// The toolbar that speaks for a row: its first bordered one, else its first.
const TdxBarControl* XPRowRepresentative(const TdxDockRow* row)
{
    // Null columns and columns without a bar control are skipped; a row with none of them yields
    // null.
    const TdxBarControl* first = nullptr;
    for (int i = 0; i < row->ColCount(); ++i) {
        const TdxBarControl* c = row->Cols(i) ? row->Cols(i)->BarControl() : nullptr;
        if (!c)
            continue;
        if (!first)
            first = c;
        if (c->Bar() && c->Bar()->BorderStyle() != bbsNone)
            return c;
    }
    return first;
}

// Lines between the rows of a dock: light above a row, dark below it, none at the dock's outer
// edges and none for borderless rows or status bars.
void XPDrawBandLines(TdxDockControl* dock, HDC dc)
{
    // Top and bottom docks stack their rows vertically, so their lines are strips one pixel high.
    // Left and right docks get one-pixel vertical strips at each row's left and right edges.
    const TdxBarDockingStyle style = dock->GetDockingStyle();
    const bool horizontal = style == dsTop || style == dsBottom;
    const int rows = dock->RowCount();
    for (int i = 0; i < rows; ++i) {
        const TdxBarControl* representative = XPRowRepresentative(dock->Rows(i));
        // The row's representative decides: no bar, a borderless bar or a status bar leaves the
        // row without lines.
        if (!representative || !representative->Bar() || representative->Bar()->BorderStyle() == bbsNone
            || representative->IsStatusBar())
            continue;
        const RECT b = dock->GetRectForRow(i);
        // An edge row skips a line only for these styles: the first row loses its light line for
        // dsTop and dsLeft, and the last row loses its dark line for dsTop, dsBottom and dsRight.
        const bool first = i == 0 && (style == dsTop || style == dsLeft);
        const bool last = i == rows - 1 && (style == dsTop || style == dsBottom || style == dsRight);
        if (!first) {
            const RECT line = horizontal ? RECT { b.left, b.top, b.right, b.top + 1 }
                                         : RECT { b.left, b.top, b.left + 1, b.bottom };
            win::FillRect(dc, &line, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
        }
        if (!last) {
            const RECT line = horizontal ? RECT { b.left, b.bottom - 1, b.right, b.bottom }
                                         : RECT { b.right - 1, b.top, b.right, b.bottom };
            win::FillRect(dc, &line, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
        }
    }
}

} // namespace

// The bar's background goes down first, with the last flag false, and the status gripper part in
// state 0 is drawn over it.
void X::BarDrawGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    if (bar)
        bar->FillBackground(dc, r, brush, vcl::clNone, false);
    XPBarsDrawPart(lookandfeel::totStatus, dc, win::SP_GRIPPER, 0, r);
}

void X::BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    if (bar)
        bar->FillBackground(dc, r, brush, vcl::clNone, true);
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    RECT face = r;
    // A borderless bar's mark face is narrowed by 2 pixels on each side across the bar's
    // thickness: left and right for a vertical bar, top and bottom for a horizontal one.
    if (site.Borderless()) {
        if (site.IsVertical())
            win::InflateRect(&face, -2, 0);
        else
            win::InflateRect(&face, 0, -2);
    }
    // The mark state maps to a toolbar-button state: msPressed to pressed, msSelected to hot, and
    // any other state to normal.
    const TdxBarMarkState state = site.MarkState();
    XPBarsDrawPart(lookandfeel::totToolBar, dc, win::TP_BUTTON,
        state == msPressed        ? win::TS_PRESSED
            : state == msSelected ? win::TS_HOT
                                  : win::TS_NORMAL,
        face);
}

void X::BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    XPBarsAsFlat()->BarDrawMarkElements(bar, dc, r);
}

void X::BarOffsetFloatingBarCaption(TCustomdxBarControl* bar, int& x, RECT& r) const
{
    XPBarsAsFlat()->BarOffsetFloatingBarCaption(bar, x, r);
}

int X::FingersSize() const
{
    return BeforeFingersSize() + GripperSize() + 2;
}

int X::GripperSize() const
{
    // Width of the rebar gripper part at state 1 as the theme reports it; FingersSize and the
    // docked gripper strip both rely on it.
    return GetXPPartSize(lookandfeel::totRebar, win::RP_GRIPPER, 1).cx;
}

int X::RealButtonArrowWidth(const TdxBarManager* manager) const
{
    return TdxBarItemControlPainter::RealButtonArrowWidth(manager) + 3;
}

int X::RealLargeButtonArrowWidth(const TdxBarManager* manager) const
{
    return TdxBarItemControlPainter::RealLargeButtonArrowWidth(manager) + 3;
}

void X::DockControlFillBackground(TdxDockControl* dock, HDC dc, const RECT& whole, const RECT& r,
    const RECT& origin, HBRUSH /*brush*/, TColor /*color*/) const
{
    if (!dock)
        return;
    // The cached picture holds the rebar background and the band lines together, so both are
    // painted once per cache size and then blitted; the brush and colour arguments play no part.
    XPFillFromCache(dock->BackgroundCache(), dc, r, origin, whole, [dock](HDC cache, const RECT& all) {
        XPBarsDrawPart(lookandfeel::totRebar, cache, 0, 1, all);
        XPDrawBandLines(dock, cache);
    });
}

bool X::BarHasShadow(TCustomdxBarControl* barControl) const
{
    return ToolbarSiteOf(barControl).DockingStyle() == dsNone;
}

HBRUSH X::BarToolbarBrush(TCustomdxBarControl* barControl) const
{
    const TdxBarManager* manager = ManagerOf(barControl);
    // Without its brush (visual styles came after the manager) the face colour stands in.
    if (manager && manager->ThemeToolbarsBrush())
        return manager->ThemeToolbarsBrush();
    return win::GetSysColorBrush(win::COLOR_BTNFACE);
}

HBRUSH X::BarToolbarBrushEx(TCustomdxBarControl* barControl) const
{
    return BarToolbarBrush(barControl);
}

HBRUSH X::BarToolbarDownedBrush(TCustomdxBarControl* /*barControl*/) const
{
    return PatternBrush();
}

HBRUSH X::BarToolbarDownedSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return win::GetSysColorBrush(win::COLOR_BTNFACE);
}

HBRUSH X::BarToolbarSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return win::GetSysColorBrush(win::COLOR_HIGHLIGHT);
}

int X::ComboBoxArrowWidth(TCustomdxBarControl* /*barControl*/, HDC dc, int /*charWidth*/) const
{
    // Width of the combo drop-down button part, measured for dc; charWidth and the bar are not
    // used.
    return GetXPPartSize(lookandfeel::totComboBox, win::CP_DROPDOWNBUTTON, 1, dc).cx;
}

int X::EditBorderSize(HDC dc) const
{
    // Border taken from the edit-text part's content rect for a 100-pixel box: 100 minus the
    // content width, plus 5. A content width of 94 gives 11.
    const RECT content = GetXPContentRect100(lookandfeel::totEdit, win::EP_EDITTEXT, 1, dc);
    return 100 - (content.right - content.left) + 5;
}

int X::BarBeginGroupSideSize() const
{
    // Pixels on each side of a one-pixel centre line, rounded down: a separator 6 wide gives (6 -
    // 1) / 2 = 2, and one 7 wide gives 3.
    return (BarBeginGroupSize() - 1) / 2;
}

int X::BarBeginGroupSize() const
{
    // Minimum width of the toolbar separator part.
    return GetXPPartSize(lookandfeel::totToolBar, win::TP_SEPARATOR, 1, {}, win::TS_MIN).cx;
}

void X::BarCaptionFillBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH /*brush*/) const
{
    const TdxBarManager* manager = ManagerOf(bar);
    // The caption takes the active colour only while the manager's main form is active; no manager
    // or no main form gives the inactive colour. The passed brush is ignored.
    const bool active = manager && manager->MainForm() && manager->MainForm()->Active();
    win::FillRect(dc, &r, win::GetSysColorBrush(active ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION));
}

win::SIZE X::BarCloseButtonSize() const
{
    return GetXPPartSize(lookandfeel::totWindow, win::WP_SMALLCLOSEBUTTON, 1);
}

void X::BarDrawBeginGroup(TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const
{
    if (bar)
        bar->FillBackground(dc, r, brush, vcl::clNone, true);
    XPBarsDrawPart(lookandfeel::totToolBar, dc, horizontalLine ? win::TP_SEPARATORVERT : win::TP_SEPARATOR, 1, r);
}

void X::BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    const TdxBarMarkState state = ToolbarSiteOf(bar).CloseButtonState();
    // Close-button state: pressed gives 3, selected gives 2, and anything else gives 1.
    XPBarsDrawPart(lookandfeel::totWindow, dc, win::WP_SMALLCLOSEBUTTON,
        state == msPressed ? 3 : state == msSelected ? 2 : 1, r);
}

void X::BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH /*brush*/) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    // A bar that cannot be moved gets no gripper, and nothing else is drawn here.
    if (!site.CanMoving())
        return;
    RECT g = r;
    // The gripper strip is r inset 2, pushed along the bar by the pre-gripper size (this painter's
    // zero when there is no manager) and GripperSize long. For example, r {0,0,200,26} with before
    // 0 and a gripper 5 wide gives {2,2,7,24}.
    win::InflateRect(&g, -2, -2);
    const TdxBarManager* manager = ManagerOf(bar);
    const int before = manager ? manager->BeforeFingersSize() : BeforeFingersSize();
    const bool vertical = site.IsVertical();
    if (!vertical) {
        g.left += before;
        g.right = g.left + GripperSize();
    } else {
        g.top += before;
        g.bottom = g.top + GripperSize();
    }
    XPBarsDrawPart(lookandfeel::totRebar, dc, vertical ? win::RP_GRIPPERVERT : win::RP_GRIPPER, 1, g);
}

void X::BarDrawFloatingBarBorder(TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const
{
    XPBarsAsFlat()->BarDrawFloatingBarBorder(bar, dc, r, second, brush);
}

void X::BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed,
    HDC dc, const RECT& r) const
{
    if (bar)
        bar->FillBackground(dc, r, ToolbarBrushOf(bar), vcl::clNone, true);
    // Disabled takes precedence (4). Pressed counts only while the button is also selected (3), so
    // pressed without selected draws as normal (1).
    const int state = !ToolbarSiteOf(bar).MDIButtonEnabled(button) ? 4
        : selected && pressed                                      ? 3
        : selected                                                 ? 2
                                                                   : 1;
    // Any button other than minimize or restore draws as the MDI close part.
    const int part = button == mdibMinimize ? win::WP_MDIMINBUTTON
        : button == mdibRestore             ? win::WP_MDIRESTOREBUTTON
                                            : win::WP_MDICLOSEBUTTON;
    XPBarsDrawPart(lookandfeel::totWindow, dc, part, state, r);
}

RECT X::BarMarkItemRect(TCustomdxBarControl* bar) const
{
    return XPBarsAsFlat()->BarMarkItemRect(bar);
}

void X::StatusBarFillBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, const RECT& origin,
    const RECT& whole, HBRUSH /*brush*/, TColor /*color*/) const
{
    // Same caching as the dock, with the status class's part 0 in state 0 as the picture; brush
    // and colour are ignored.
    XPFillFromCache(ToolbarSiteOf(bar).StatusBackgroundCache(), dc, r, origin, whole,
        [](HDC cache, const RECT& all) { XPBarsDrawPart(lookandfeel::totStatus, cache, 0, 0, all); });
}

win::SIZE X::StatusBarGripSize(TdxBarManager* /*manager*/) const
{
    return GetXPPartSize(lookandfeel::totStatus, win::SP_GRIPPER, 0);
}

int X::ButtonBorderHeight() const
{
    // Border taken from the split-button content rect of a 100-pixel box: a content height of 92
    // gives 100 - 92 = 8. Unlike EditBorderSize, no 5 is added.
    const RECT content = GetXPContentRect100(lookandfeel::totToolBar, win::TP_SPLITBUTTON, 1);
    return 100 - (content.bottom - content.top);
}

int X::ButtonBorderWidth() const
{
    return ButtonBorderHeight();
}

int X::SubMenuControlBeginGroupSize() const
{
    return GetXPPartSize(lookandfeel::totToolBar, win::TP_SEPARATORVERT, 1).cy;
}

void X::SubMenuControlCalcRect(
    TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const
{
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    const int clientWidth = subMenu ? subMenu->ClientWidth() : 0;
    // A zero-height starting rect at y 1, running from one pixel past the side bar to one pixel
    // short of the client's right edge.
    r = RECT { site.GetBarSize() + 1, 1, clientWidth - 1, 1 };
    if (!position) {
        const int clientHeight = subMenu ? subMenu->ClientHeight() : 0;
        // Without a position, the limit leaves room for the one-pixel border and, when a mark
        // exists, for one line of text. A null subMenu counts its client size as 0.
        heightLimit = clientHeight - 1 - (site.MarkExists() && subMenu ? subMenu->TextSize() : 0);
    } else {
        position->x = 0;
        // With a position, x resets to 0 and the height is unlimited (the largest 32-bit int).
        heightLimit = 2147483647;
    }
}

void X::SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const
{
    // A null size changes nothing, extent included.
    if (!size)
        return;
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // A width of zero gives 100; otherwise the side bar and 4 pixels are added, so 150 with a
    // 20-pixel bar gives 174.
    size->x = size->x == 0 ? 100 : size->x + site.GetBarSize() + 4;
    // extent.top is changed in place and keeps the added text height after the call returns.
    if ((extent.top <= 2 || site.MarkExists()) && subMenu)
        extent.top += subMenu->TextSize();
    // The height adds 3 pixels and, for a detachable menu, the detach caption area.
    size->y = extent.top + 3 + (site.Detachable() ? SubMenuControlDetachCaptionAreaSize(subMenu) : 0);
}

int X::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const
{
    // One pixel more than the site's detach caption size, so a size of 8 gives 9.
    return SubMenuSiteOf(subMenu).GetDetachCaptionSize() + 1;
}

void X::SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    if (!site.Detachable())
        return;
    win::InflateRect(&r, -1, -1);
    // Inside the outer frame, the detach band is the caption area plus one, so a caption size of 8
    // gives a band 10 pixels high. The band is framed in the items brush, and the caption is then
    // drawn at the site's own rect.
    r.bottom = r.top + SubMenuControlDetachCaptionAreaSize(subMenu) + 1;
    win::FrameRect(dc, &r, ToolbarItemsBrushOf(subMenu));
    SubMenuControlDrawDetachCaption(subMenu, dc, site.DetachCaptionRect());
}

void X::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH /*brush*/) const
{
    win::FrameRect(dc, &r, ToolbarItemsBrushOf(subMenu));
}

void X::SubMenuControlDrawBeginGroup(
    TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int /*offset*/) const
{
    if (!control)
        return;
    // The band height comes from the sub-menu when there is one, else from the theme's vertical
    // separator.
    const int size = subMenu ? subMenu->BeginGroupSize() : SubMenuControlBeginGroupSize();
    const RECT band { r.left, r.top - size, r.right, r.top };
    // The band sits just above r and is recorded on the control before anything is drawn.
    control->BeginGroupRect = band;
    // The background uses the control's item brush; its flag is set for a non-recent item unless
    // that item starts a non-recent run.
    DrawBackground(control, dc, band, ItemBrushOf(control), NonRecentOf(control) && !NonRecentRunStartOf(control));
    XPBarsDrawPart(lookandfeel::totToolBar, dc, win::TP_SEPARATORVERT, 1, band);
}

void X::SubMenuControlOffsetDetachCaptionRect(RECT& r) const
{
    // The detach caption sits 2 pixels in from each side of its rect.
    win::InflateRect(&r, -2, -2);
}

void X::SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* subMenu, HBRUSH& brush) const
{
    brush = SubMenuControlToolbarItemsBrush(subMenu);
}

HBRUSH X::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* /*subMenu*/) const
{
    return win::GetSysColorBrush(win::COLOR_MENU);
}

} // namespace bars
