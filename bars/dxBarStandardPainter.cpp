/*
 * Draws bar items, toolbars, menus and their borders in a classic three-dimensional look, plus an
 * Enhanced variant that reuses most of it and redraws only the toolbar gripper and mark. Each
 * painter is one const instance returned by Painter() and keeps no state. Every call works only
 * through the device context and the control, bar or submenu passed in, read through accessor
 * helpers such as EnabledOf, NonRecentOf and ToolbarSiteOf. Docked toolbars take one path:
 * DrawDockedEdgeAndPlaceGripper draws the edge and places the gripper, then each look draws its
 * stripes with DrawGripStripe. Menu entries go through DrawThreeDimensionalMenuEntry, which calls
 * back into the painter's own virtual glyph, background and text methods.
 */
#include "bars/dxBarStandardPainter.h"

#include "bars/BarPainterAccess.h"
#include "bars/BarPainterShapes.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"
#include "bars/BarDrawRoutines.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"

namespace bars {

using S = TdxBarItemControlStandardPainter;
using E = TdxBarItemControlEnhancedPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;

namespace {

// Fills r with the system colour colorIndex through a pseudo brush; the other local helpers build
// single pixels on top of this.
void StandardFillSysColor(HDC dc, const RECT& r, int colorIndex)
{
    win::FillRect(dc, &r, win::SysColorPseudoBrush(colorIndex));
}

// One pixel as a 1x1 fill, so (5,7) fills the rectangle {5,7,6,8}.
void StandardSetPixel(HDC dc, int x, int y, int colorIndex)
{
    StandardFillSysColor(dc, RECT { x, y, x + 1, y + 1 }, colorIndex);
}

// A one-pixel line from a to b, without the end point.
void StandardLine(HDC dc, COLORREF color, win::POINT a, win::POINT b)
{
    DrawPolyline(dc, color, { a, b });
}

} // namespace

// A function-local static, built on the first call. The constructor is protected, so this is the
// only way to get a Standard painter.
const TdxBarItemControlStandardPainter* TdxBarItemControlStandardPainter::Painter()
{
    static const TdxBarItemControlStandardPainter painter;
    return &painter;
}

// Same single-instance pattern for the Enhanced look; it has its own instance, separate from the
// Standard one.
const TdxBarItemControlEnhancedPainter* TdxBarItemControlEnhancedPainter::Painter()
{
    static const TdxBarItemControlEnhancedPainter painter;
    return &painter;
}

// Glyph cells.

void S::DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool /*dropDown*/,
    bool /*dropDownButton*/) const
{
    // A selected menu entry without a glyph is highlighted over its whole row. GlyphBkgndBrush
    // returns the selection brush in exactly this case, so the cell gets no raised edge of its
    // own.
    const bool highlightedRow = selected && paintType == ptMenu && noGlyph;
    if (down || (selected && !highlightedRow)) {
        // Sunken while down or pressed, raised while only hot; a selected button that is pressed
        // but not down is drawn sunken.
        win::DrawEdge(dc, &r, down || pressed ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
        return;
    }
    // The cell's one-pixel ring shows the background the button stands on.
    if (fits)
        DrawBackgroundFrameRect(control, dc, r, brush, selected || pressed || NonRecentOf(control));
}

void S::DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const
{
    // k is the row offset shared by every strokes call. A disabled mark starts one row lower, and
    // each stroke group continues below the previous one.
    const int s = size;
    int k = EnabledOf(control) ? 0 : 1;
    // Draws count copies of the three-point tick, one row apart. For s=1 and k=0 the points are
    // (x+1,y+2), (x+3,y+4) and (x+8,y-1). The pen is created and deleted within the call.
    auto strokes = [&](int count, COLORREF color) {
        const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
        const win::HGDIOBJ old = win::SelectObject(dc, pen);
        for (int i = 0; i < count; ++i, ++k) {
            const win::POINT points[3]
                = { { x + s, y + k + 2 * s }, { x + 3 * s, y + k + 4 * s }, { x + 8 * s, y + k - s } };
            win::Polyline(dc, points, 3);
        }
        win::SelectObject(dc, old);
        win::DeleteObject(pen);
    };
    // Disabled: 2*s shadow rows starting at k=1, then highlight lines below and to the right, each
    // drawn one row higher per i for s rows.
    if (!EnabledOf(control)) {
        strokes(2 * s, win::GetSysColor(win::COLOR_BTNSHADOW));
        const COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
        for (int i = 0; i < s; ++i) {
            StandardLine(dc, light, { x + 4 * s - (s - 1), y + 6 * s + (s - 1) - i }, { x + 9 * s, y + s - i });
            StandardLine(dc, light, { x + 4 * s, y + 7 * s - i }, { x + 9 * s, y + 2 * s - i });
        }
        return;
    }
    // The body must stand out from the button face, also where the face is black.
    const bool blackFace = win::GetSysColor(win::COLOR_BTNFACE) == 0;
    // The body is white on a black face and black otherwise. The rim takes the opposite colour so
    // it separates the body from the face.
    const COLORREF body = blackFace ? 0xFFFFFF : 0x000000;
    const COLORREF rim = blackFace ? 0x000000 : 0xFFFFFF;
    // Top to bottom: one grey row, two body rows and one rim row per unit of s, then two vertical
    // rim lines. For s=1 the left line runs from (x,y+3) to before (x,y+6), and the right tip runs
    // from (x+8,y+1) to before (x+8,y+3).
    strokes(s, 0xC0C0C0);
    strokes(2 * s, body);
    strokes(s, rim);
    StandardLine(dc, rim, { x + s - 1, y + 3 * s - (s - 1) }, { x + s - 1, y + 5 * s + s - 1 });
    StandardLine(dc, rim, { x + 8 * s, y - s + 2 }, { x + 8 * s, y + 3 * s });
}

// The Standard look never reports a small bar. Enhanced inherits this, so its chevrons are always
// drawn at full size.
bool S::BarIsBarSmall(TCustomdxBarControl* /*bar*/, const RECT& /*r*/) const
{
    return false;
}

// Draws a chevron at position p. On a horizontal bar it sits in rows 1 to 8 at column p; on a
// vertical bar it sits at row p. The highlight and shadow strokes are one pixel apart, which gives
// the raised look.
void S::BarDrawMarkAtPos(TCustomdxBarControl* bar, HDC dc, const RECT& /*r*/, int p) const
{
    const COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    if (!ToolbarSiteOf(bar).IsVertical()) {
        StandardLine(dc, light, { p - 1, 1 }, { p + 2, 4 });
        StandardLine(dc, light, { p + 3, 4 }, { p - 1, 8 });
        DrawPolyline(dc, shadow, { { p, 1 }, { p + 2, 3 }, { p + 2, 4 }, { p - 1, 7 } });
        return;
    }
    // The vertical mark stands 8 pixels in from the client's right edge; with no bar the width
    // counts as 0.
    const int x = (bar ? bar->ClientWidth() : 0) - 8;
    StandardLine(dc, shadow, { x, p }, { x + 4, p + 4 });
    StandardLine(dc, shadow, { x + 4, p + 1 }, { x + 6, p - 1 });
    DrawPolyline(dc, light, { { x + 1, p }, { x + 3, p + 2 }, { x + 4, p + 2 }, { x + 7, p - 1 } });
}

// With no bar nothing is filled; otherwise the bar fills r with the brush and passes no colour
// override.
void S::BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    if (bar)
        bar->FillBackground(dc, r, brush, vcl::clNone, true);
}

// The highlight copy at (+1,+1) is drawn first, then the base draws the shadow over it. Only the
// lower-right fringe stays light. In the reverse order the highlight would cover the shadow.
void S::DrawDisabledShadowRect(TdxBarItemControl* control, HDC dc, const RECT& r) const
{
    RECT light = r;
    win::OffsetRect(&light, 1, 1);
    StandardFillSysColor(dc, light, win::COLOR_BTNHIGHLIGHT);
    TdxBarItemControlPainter::DrawDisabledShadowRect(control, dc, r);
}

// r is in and out. On return its left edge sits past the glyph cell, the one-pixel gap and a
// two-pixel text indent.
void DrawThreeDimensionalMenuEntry(const TdxBarItemControlPainter* painter, TdxBarItemControl* control,
    HDC dc, RECT& r, bool selected, bool showGlyph, bool down)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    RECT g = r;
    // The glyph cell is square with the row's height. For r = {0,0,200,20}: g = {0,0,20,20}, the
    // gap is {20,0,21,20}, and the text starts at x = 23.
    g.right = g.left + (r.bottom - r.top);
    const bool noGlyph = !(ImageExistsOf(control) && showGlyph);
    painter->DrawGlyph(control, g, nullptr, ptMenu, noGlyph, selected, down, false, false, false, false, false);
    r.left = g.right + 1;
    const bool solid = selected || NonRecentOf(control);
    const RECT gap { g.right, g.top, r.left, g.bottom };
    // The gap takes the selection brush only when the row is highlighted without a glyph. The
    // highlight then runs on unbroken from the cell, and otherwise the item brush separates the
    // raised cell from the highlight.
    painter->DrawBackground(control, dc, gap,
        selected && noGlyph && !down ? ToolbarSelBrushOf(bar) : ItemBrushOf(control), solid);
    painter->DrawBackground(control, dc, r, selected ? ToolbarSelBrushOf(bar) : ItemBrushOf(control), solid);
    r.left += 2;
    painter->DrawItemText(
        control, dc, CaptionOf(control), r, 0, EnabledOf(control), selected, false, false, false);
}

void S::DrawGlyphAndTextInSubMenu(
    TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const
{
    DrawThreeDimensionalMenuEntry(this, control, dc, r, selected, showGlyph, down);
}

// Draws a one-pixel sunken edge and shrinks r past it, which matches LoweredBorderSize.
void S::DrawLowered(TdxBarItemControl* /*control*/, HDC dc, RECT& r) const
{
    win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT);
    win::InflateRect(&r, -1, -1);
}

HBRUSH S::GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool noGlyph, bool selected,
    bool down, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // A disabled down button keeps the plain face: the checkerboard says "on and usable".
    if (down && EnabledOf(control))
        return selected ? ToolbarDownedSelBrushOf(bar) : ToolbarDownedBrushOf(bar);
    // Matches highlightedRow in DrawGlyphBorder: a selected glyphless menu row paints its cell
    // with the row's selection brush.
    if (selected && paintType == ptMenu && noGlyph)
        return ToolbarSelBrushOf(bar);
    return ItemBrushOf(control);
}

// The one-pixel shifts and border here match the one-pixel edges that DrawGlyphBorder and
// DrawLowered draw.
int S::GlyphDownShift(TdxBarItemControl* /*control*/) const
{
    return 1;
}

int S::GlyphDrawDownedShift(TdxBarItemControl* /*control*/, bool /*down*/) const
{
    return 1;
}

int S::LoweredBorderSize(TdxBarItemControl* /*control*/) const
{
    return 1;
}

// Room for two stripes: BeforeFingersSize 2, two gripper widths and one pixel. A GripperSize of 3
// would give 2+6+1 = 9.
int S::FingersSize() const
{
    return BeforeFingersSize() + 2 * GripperSize() + 1;
}

// Toolbars.

void S::BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    RECT cell = r;
    // A one-pixel frame in the caption background colour, then the system close glyph inside it.
    // The brush is created and deleted within the call.
    const HBRUSH frame = win::CreateSolidBrush(site.GetCaptionBkColor());
    win::FrameRect(dc, &cell, frame);
    win::DeleteObject(frame);
    win::InflateRect(&cell, -1, -1);
    win::UINT state = win::DFCS_CAPTIONCLOSE;
    // The glyph is drawn pushed only while the site reports the close button as pressed.
    if (site.CloseButtonState() == msPressed)
        state |= win::DFCS_PUSHED;
    win::DrawFrameControl(dc, &cell, win::DFC_CAPTION, state);
}

void S::DrawGripStripe(HDC dc, const RECT& r, bool vertical, bool cornerLight) const
{
    RECT stripe = r;
    win::DrawEdge(dc, &stripe, win::BDR_RAISEDINNER, win::BF_RECT);
    // Corner pixel: lower left on a horizontal bar, upper right on a vertical one.
    if (cornerLight) {
        if (!vertical)
            StandardSetPixel(dc, r.left, r.bottom - 1, win::COLOR_BTNHIGHLIGHT);
        else
            StandardSetPixel(dc, r.right - 1, r.top, win::COLOR_BTNHIGHLIGHT);
    }
    RECT inside = r;
    win::InflateRect(&inside, -1, -1);
    StandardFillSysColor(dc, inside, win::COLOR_BTNFACE);
    // The exclusion stays in the dc's clip region after return, so any later fill on this dc skips
    // the stripe.
    win::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}

bool S::DrawDockedEdgeAndPlaceGripper(
    TCustomdxBarControl* bar, HDC dc, const RECT& r, RECT& gripper, bool& vertical) const
{
    gripper = r;
    // The edge is drawn before the movability check, so an immovable bar still gets its border and
    // only the gripper is skipped.
    win::DrawEdge(dc, &gripper, win::BDR_RAISEDINNER, win::BF_RECT);
    win::InflateRect(&gripper, -2, -2);
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    if (!site.CanMoving())
        return false;
    const TdxBarManager* manager = ManagerOf(bar);
    // The manager's BeforeFingersSize takes precedence; the painter's own value is used only when
    // there is no manager. For r = {0,0,300,26} on a horizontal bar with before = 2, gripper
    // becomes {4,2,4+GripperSize,24}.
    const int before = manager ? manager->BeforeFingersSize() : BeforeFingersSize();
    vertical = site.IsVertical();
    if (!vertical) {
        gripper.left += before;
        gripper.right = gripper.left + GripperSize();
    } else {
        gripper.top += before;
        gripper.bottom = gripper.top + GripperSize();
    }
    return true;
}

void S::BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH /*brush*/) const
{
    RECT g;
    bool vertical = false;
    if (!DrawDockedEdgeAndPlaceGripper(bar, dc, r, g, vertical))
        return;
    // Two stripes sit side by side, the second one gripper width further along the bar.
    DrawGripStripe(dc, g, vertical, true);
    if (!vertical)
        win::OffsetRect(&g, GripperSize(), 0);
    else
        win::OffsetRect(&g, 0, GripperSize());
    DrawGripStripe(dc, g, vertical, true);
}

void S::BarDrawFloatingBarBorder(TCustomdxBarControl* /*bar*/, HDC dc, RECT& r, RECT& /*second*/, HBRUSH /*brush*/) const
{
    // A two-pixel raised edge, then two face-coloured one-pixel rings. r ends three pixels in, so
    // {0,0,100,50} becomes {3,3,97,47}. The system colour brush is not deleted.
    win::DrawEdge(dc, &r, win::EDGE_RAISED, win::BF_RECT);
    win::InflateRect(&r, -2, -2);
    const HBRUSH face = win::GetSysColorBrush(win::COLOR_BTNFACE);
    win::FrameRect(dc, &r, face);
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, face);
}

void S::BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed,
    HDC dc, const RECT& r) const
{
    const TdxBarManager* manager = ManagerOf(bar);
    const auto* toolbar = dynamic_cast<const TdxBarControl*>(bar);
    // Only a lone close button of a maximized child drawn by the bar itself may be flat.
    const bool flat = button == mdibClose && manager && manager->FlatCloseButton() && toolbar
        && toolbar->MDIButtonsOnBar() && !toolbar->RealMDIButtonsOnBar();
    win::HRGN saved;
    bool hadRgn = false;
    if (flat) {
        // A flat close button is clipped one pixel in so the frame control leaves the outer ring
        // alone. After the clip is restored, that ring gets the painter's own raised or sunken
        // edge.
        SaveClipRgn(dc, saved, hadRgn);
        win::IntersectClipRect(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
    win::UINT state = 0;
    // Disabled wins over pushed. A button is pushed only while it is both selected and pressed.
    if (!ToolbarSiteOf(bar).MDIButtonEnabled(button))
        state = win::DFCS_INACTIVE;
    else if (selected && pressed)
        state = win::DFCS_PUSHED;
    // Every button other than minimize and restore is drawn as close.
    const win::UINT kind = button == mdibMinimize ? win::DFCS_CAPTIONMIN
        : button == mdibRestore                   ? win::DFCS_CAPTIONRESTORE
                                                  : win::DFCS_CAPTIONCLOSE;
    RECT cell = r;
    win::DrawFrameControl(dc, &cell, win::DFC_CAPTION, kind | state | (flat ? win::DFCS_FLAT : 0));
    if (flat) {
        RestoreClipRgn(dc, saved, hadRgn);
        RECT edge = r;
        win::DrawEdge(
            dc, &edge, selected && pressed ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
    }
}

// The mark cell. Docked left or right it is 9 wide and 11 tall at the bottom right, so cw = 24 and
// ch = 200 give {15,189,24,200]. Docked top or bottom it is 11 wide and 9 tall at the top right.
// Floating, it is the left 13 pixels of the caption.
RECT S::BarMarkItemRect(TCustomdxBarControl* bar) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const int cw = bar ? bar->ClientWidth() : 0;
    const int ch = bar ? bar->ClientHeight() : 0;
    switch (site.DockingStyle()) {
    case dsLeft:
    case dsRight:
        return RECT { cw - 9, ch - 11, cw, ch };
    case dsTop:
    case dsBottom:
        return RECT { cw - 11, 0, cw, 9 };
    case dsNone:
        break;
    }
    RECT r = site.CaptionRect();
    r.right = r.left + 13;
    return r;
}

// Item controls.

void S::DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, int /*colorIndex*/,
    bool selected, bool pressed, bool droppedDown, bool dropDownEnabled, bool /*hasDropDownMenu*/,
    TdxBarPaintType paintType) const
{
    const bool down = pressed || droppedDown;
    DrawBackground(control, dc, r, brush, NonRecentOf(control));
    // When selected the arrow part gets its own edge. In a menu, an unselected arrow part gets a
    // two-pixel etched line straddling its left side instead.
    if (selected) {
        RECT edge = r;
        win::DrawEdge(dc, &edge, down ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
    } else if (paintType == ptMenu) {
        RECT line { r.left - 1, r.top, r.left + 1, r.bottom };
        win::DrawEdge(dc, &line, win::EDGE_ETCHED, win::BF_LEFT | win::BF_RIGHT);
    }
    const bool enabled = EnabledOf(control) && dropDownEnabled;
    // Menu arrows point right and shift one pixel when down. Toolbar arrows point down and shift
    // only if the part is wider than 9 pixels.
    if (paintType == ptMenu) {
        if (down)
            win::OffsetRect(&r, 1, 1);
        DrawLargeItemArrow(dc, r, atRight, ArrowSizeOf(control), false, enabled, false);
        return;
    }
    if (down && r.right - r.left > 9)
        win::OffsetRect(&r, 1, 1);
    DrawItemArrow(dc, r, atDown, enabled, false, false);
}

void S::OffsetCaptionBounds(TdxBarItemControl* control, bool pressed, RECT& r) const
{
    // A null control or an item that is not a button skips the down shift. A down button that is
    // also pressed moves 2 pixels in all.
    const auto* button = dynamic_cast<const TdxBarButton*>(control ? control->Item() : nullptr);
    if (button && button->Down())
        win::OffsetRect(&r, 1, 1);
    if (pressed)
        win::OffsetRect(&r, 1, 1);
}

void S::OffsetEllipsisBounds(TdxBarItemControl* /*control*/, bool pressed, RECT& r) const
{
    if (pressed)
        win::OffsetRect(&r, 1, 1);
}

// A raised two-pixel edge, matching DropDownListBoxBorderSize.
void S::DropDownListBoxDrawBorder(TdxBarManager* /*manager*/, HDC dc, const RECT& r) const
{
    RECT edge = r;
    win::DrawEdge(dc, &edge, win::EDGE_RAISED, win::BF_RECT);
}

// The recessed frame around a run of entries a personalised menu showed only once expanded.
void S::SubMenuControlDrawItemFrame(TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc,
    const RECT& r, int index, int indent) const
{
    if (!subMenu || !control)
        return;
    const bool nonRecent = NonRecentOf(control);
    // At the start of a run, a line one pixel above the entry: shadow for a non-recent entry and
    // highlight for a recent one. A recent entry that begins a group with a non-empty separator
    // rectangle puts the line above that separator instead.
    if (NonRecentRunStartOf(control)) {
        int y = r.top - 1;
        if (!nonRecent && control->ItemLink() && control->ItemLink()->BeginGroup()
            && !win::IsRectEmpty(&control->BeginGroupRect))
            y = control->BeginGroupRect.top - 1;
        StandardFillSysColor(dc, RECT { r.left - indent, y, r.right + 1, y + 1 },
            nonRecent ? win::COLOR_BTNSHADOW : win::COLOR_BTNHIGHLIGHT);
    }
    if (!nonRecent)
        return;
    // Only non-recent entries go further. Each one tints the indent strip to its left and two
    // pixels to its right with the item brush, forming the sides of the frame.
    const HBRUSH tint = ItemBrushOf(control);
    const auto fill = [&](const RECT& area) { win::FillRect(dc, &area, tint); };
    // The first entry of a submenu that cannot be detached also tints the row above it and lights
    // one corner pixel.
    if (index == 0 && !SubMenuSiteOf(subMenu).Detachable()) {
        fill(RECT { r.left - indent, r.top - 1, r.right + 2, r.top });
        StandardSetPixel(dc, r.right + 1, r.top - 2, win::COLOR_BTNHIGHLIGHT);
    }
    fill(RECT { r.left - indent, r.top, r.left, r.bottom });
    fill(RECT { r.right, r.top, r.right + 2, r.bottom });
    TdxBarItemLinks* links = subMenu->ItemLinks();
    const int count = links ? links->VisibleItemCount() : 0;
    // The last visible entry tints everything below it down to the client bottom. When the entries
    // are indented it also lights the lower-left corner pixel.
    if (count > 0 && links->VisibleItems(count - 1)->Control() == control) {
        const int clientHeight = subMenu->ClientHeight();
        fill(RECT { r.left - indent, r.bottom, r.right + 2, clientHeight });
        if (indent != 0)
            StandardSetPixel(dc, r.left - 2, clientHeight - 1, win::COLOR_BTNHIGHLIGHT);
    }
}

// One pixel more than the base offset.
int S::SubMenuControlMarkRectOffset() const
{
    return TdxBarItemControlPainter::SubMenuControlMarkRectOffset() + 1;
}

void S::EditControlPrepareEditWnd(TdxBarItemControl* /*control*/, win::HWND editWnd) const
{
    // Two pixels on each side, packed as the message wants them: left in the low word.
    win::SendMessage(editWnd, win::EM_SETMARGINS, win::EC_LEFTMARGIN | win::EC_RIGHTMARGIN, (2 << 16) | 2);
}

// The Enhanced look.

void E::BarDrawMarkAtPos(TCustomdxBarControl* bar, HDC dc, const RECT& r, int p) const
{
    // Passes BarIsBarSmall, which the Enhanced look inherits as always false.
    DrawEnhancedChevron(bar, dc, p, BarIsBarSmall(bar, r));
}

void E::BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    RECT face = r;
    // Drawn as a button: raised when hot, sunken when pressed, and a brush-coloured ring when
    // idle. In every case the inside, one pixel in, is then filled by the bar.
    switch (ToolbarSiteOf(bar).MarkState()) {
    case msSelected:
        win::DrawEdge(dc, &face, win::BDR_RAISEDINNER, win::BF_RECT);
        break;
    case msPressed:
        win::DrawEdge(dc, &face, win::BDR_SUNKENOUTER, win::BF_RECT);
        break;
    case msNone:
        win::FrameRect(dc, &face, brush);
        break;
    }
    win::InflateRect(&face, -1, -1);
    if (bar)
        bar->FillBackground(dc, face, brush, vcl::clNone, true);
}

void E::BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    // The customize triangle and the chevrons as the Flat look draws them, so the two agree.
    DrawEnhancedMarkElements(bar, dc, r);
}

// Room for one stripe: BeforeFingersSize 1, one gripper width and 2 pixels. A GripperSize of 3
// would give 6.
int E::FingersSize() const
{
    return BeforeFingersSize() + GripperSize() + 2;
}

void E::BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH /*brush*/) const
{
    RECT g;
    bool vertical = false;
    if (!DrawDockedEdgeAndPlaceGripper(bar, dc, r, g, vertical))
        return;
    // The single stripe loses one pixel at each end across the bar and has no lit corner.
    if (!vertical)
        win::InflateRect(&g, 0, -1);
    else
        win::InflateRect(&g, -1, 0);
    DrawGripStripe(dc, g, vertical, false);
}

// The mark spans the bar's full thickness: the bottom 11 rows of a vertical bar, or the right 11
// columns of a horizontal one. A floating bar keeps the Standard caption cell.
RECT E::BarMarkItemRect(TCustomdxBarControl* bar) const
{
    const int cw = bar ? bar->ClientWidth() : 0;
    const int ch = bar ? bar->ClientHeight() : 0;
    switch (ToolbarSiteOf(bar).DockingStyle()) {
    case dsLeft:
    case dsRight:
        return RECT { 0, ch - 11, cw, ch };
    case dsTop:
    case dsBottom:
        return RECT { cw - 11, 0, cw, ch };
    case dsNone:
        break;
    }
    return S::BarMarkItemRect(bar);
}

} // namespace bars
