// The Office 11 painter's operations on bar windows and docks: the gradient dock and toolbar
// backgrounds, the rounded border of bordered toolbars with its mark, the grip dots, the floating
// frame and caption, the sub-menu frame with its glyph column gradient, and the class methods
// that choose the colours.

#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarPainterShapes.h"
#include "bars/TransparentDraw.h"
#include "bars/dxBar.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarOffice11Painter.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarXPPainter.h"
#include "bars/dxDockControl.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"

namespace bars {

using O = TdxBarItemControlOffice11Painter;
using namespace lookandfeel;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;
using vcl::TColor;

namespace {

// Returns the XP look's shared painter. The status bar operations below hand their work to it when
// the bar manager reports that visual styles are available.
const TdxBarItemControlPainter* Office11AsXP()
{
    return TdxBarItemControlXPPainter::Painter();
}

// A null manager answers false, so a status bar with no manager is drawn in the Flat look.
bool Office11ThemedStatusBar(const TdxBarManager* manager)
{
    return manager && manager->VisualStylesAvailable();
}

// ColorToRGB turns a system colour value into a plain RGB value before it goes to SetPixel.
void Office11Pixel(HDC dc, int x, int y, TColor color)
{
    win::SetPixel(dc, x, y, vcl::ColorToRGB(color));
}

// Blends two colours with the weight 50. The rounded corners use it: the pixel where two areas
// meet takes the blend of both so the edge looks smooth.
TColor Office11Mid(TColor a, TColor b)
{
    return GetMiddleRGB(a, b, 50);
}

// A clip region saved on entry and put back on every way out.
class Office11SavedClip {
public:
    // Saves the current clip region on construction; hadRgn_ records whether the DC had a region,
    // so the destructor can restore that region or the lack of one.
    explicit Office11SavedClip(HDC dc)
        : dc_(dc)
    {
        SaveClipRgn(dc_, rgn_, hadRgn_);
    }
    ~Office11SavedClip() { RestoreClipRgn(dc_, rgn_, hadRgn_); }
    // Copying is deleted so the saved region is restored exactly once, by the one object that
    // saved it.
    Office11SavedClip(const Office11SavedClip&) = delete;
    Office11SavedClip& operator=(const Office11SavedClip&) = delete;

private:
    HDC dc_;
    win::HRGN rgn_ {};
    bool hadRgn_ = false;
};

// A solid brush of one colour for the length of a drawing step.
class Office11TempBrush {
public:
    // Creates the brush at once and deletes it in the destructor. Copying is deleted so the handle
    // is deleted only once.
    explicit Office11TempBrush(TColor color)
        : brush_(win::CreateSolidBrush(vcl::ColorToRGB(color)))
    {
    }
    ~Office11TempBrush() { win::DeleteObject(brush_); }
    Office11TempBrush(const Office11TempBrush&) = delete;
    Office11TempBrush& operator=(const Office11TempBrush&) = delete;
    HBRUSH get() const { return brush_; }

private:
    HBRUSH brush_;
};

// Narrows the clip region to r. Callers first save the clip with Office11SavedClip so a gradient
// drawn larger than r changes only pixels inside r and the old clip comes back afterwards.
void Office11Intersect(HDC dc, const RECT& r)
{
    win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
}

// Null for a null bar and for any bar window that is not a TdxBarControl, such as a sub-menu;
// callers treat that as "not a toolbar".
const TdxBarControl* Office11Toolbar(const TCustomdxBarControl* bar)
{
    return dynamic_cast<const TdxBarControl*>(bar);
}

// The dock's own background behind the part r of a docked bar (r and origin in the bar's
// coordinates), so that the dock's gradient runs on without seams.
void Office11DockBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, const RECT& origin, HBRUSH brush)
{
    // Without a dock (not a toolbar, or a toolbar not docked), the base painter's docked
    // background is drawn instead of the dock gradient.
    const TdxBarControl* toolbar = Office11Toolbar(bar);
    TdxDockControl* dock = toolbar ? toolbar->DockControl() : nullptr;
    if (!dock) {
        TdxBarItemControlPainter::Painter()->BarDrawDockedBackground(bar, dc, r, origin, brush, vcl::clNone);
        return;
    }
    // origin is in the bar's coordinates; shifting it by the bar's position in the dock gives the
    // dock's coordinates. Example: a bar at (30,4) in its dock with origin {0,0,50,26} asks the
    // dock for {30,4,80,30}.
    RECT moved = origin;
    const win::POINT at = ToolbarSiteOf(bar).PositionInDock();
    win::OffsetRect(&moved, at.x, at.y);
    dock->FillBackground(dc, r, moved, brush, vcl::clNone);
}

} // namespace

// The glyph column width is the side bar size plus the text size plus 2, after
// CorrectButtonControlDefaultHeight adjusts that height. With no side bar and a text size of 16,
// the sum starts from 18. A null sub-menu gives 0.
int O::MenuIndent1(const TdxBarSubMenuControl* subMenu) const
{
    if (!subMenu)
        return 0;
    int h = subMenu->TextSize() + 2;
    CorrectButtonControlDefaultHeight(h);
    return SubMenuSiteOf(subMenu).GetBarSize() + h;
}

// The extra strip exists only for internal sub-menus and is one text height wide after the same
// adjustment; otherwise, and for a null sub-menu, the width is 0.
int O::MenuIndent2(const TdxBarSubMenuControl* subMenu) const
{
    if (!subMenu || !WindowSiteOf(subMenu).IsInternal())
        return 0;
    int h = subMenu->TextSize();
    CorrectButtonControlDefaultHeight(h);
    return h;
}

// ---- class methods -------------------------------------------------------------------------

RECT O::GetBarGradientRect(const TCustomdxBarControl* bar)
{
    // A null bar gives an empty rectangle. A non-toolbar bar gets its whole window.
    if (!bar)
        return RECT {};
    RECT r { 0, 0, bar->Width(), bar->Height() };
    // A toolbar loses one pixel at each end of its cross axis. Example: a horizontal toolbar of
    // 200×26 gives {0,1,200,25}; a vertical one of 26×200 gives {1,0,25,200}.
    if (Office11Toolbar(bar)) {
        if (ToolbarSiteOf(bar).IsVertical())
            win::InflateRect(&r, -1, 0);
        else
            win::InflateRect(&r, 0, -1);
    }
    return r;
}

void O::GetDockColors(const TdxDockControl* dock, TColor& color1, TColor& color2)
{
    color1 = dxOffice11DockColor1;
    color2 = dxOffice11DockColor2;
    // A null dock keeps the two different scheme colours, so the gradient stays two-coloured.
    if (!dock)
        return;
    // Left and right docks get one colour throughout: the left dock uses the first, the right dock
    // the second.
    if (dock->GetDockingStyle() == dsLeft)
        color2 = color1;
    else if (dock->GetDockingStyle() == dsRight)
        color1 = color2;
}

void O::GetMarkColors(
    const TCustomdxBarControl* bar, TColor& color1, TColor& color2, TColor& border1, TColor& border2)
{
    // The mark state's number indexes the scheme tables directly.
    const int i = static_cast<int>(ToolbarSiteOf(bar).MarkState());
    color1 = dxOffice11BarMarkColors1[i];
    color2 = dxOffice11BarMarkColors2[i];
    border1 = dxOffice11BarBorderMarkColors[i];
    // The second border colour is the table entry three places after the first one for the same
    // state.
    border2 = dxOffice11BarBorderMarkColors[i + 3];
}

void O::GetSelectedColors(
    const TdxBarItemControl* control, bool pressed, bool selected, TColor& color1, TColor& color2)
{
    // Items on an internal bar window get one flat colour: the owner-downed colour when pressed,
    // the first selected colour otherwise.
    if (WindowSiteOf(BarWindowOf(control)).IsInternal()) {
        color1 = color2 = pressed ? dxOffice11OwnerControlDownedColor : dxOffice11SelectedColor1;
        return;
    }
    // Hovered only: the selected gradient. Pressed and hovered: the down gradient with its two
    // ends swapped. Pressed only: the down gradient in order.
    if (!pressed) {
        color1 = dxOffice11SelectedColor1;
        color2 = dxOffice11SelectedColor2;
    } else if (selected) {
        color1 = dxOffice11SelectedDownColor2;
        color2 = dxOffice11SelectedDownColor1;
    } else {
        color1 = dxOffice11SelectedDownColor1;
        color2 = dxOffice11SelectedDownColor2;
        // When the scheme's down gradient has two equal ends, the plain downed colour takes its
        // place.
        if (color1 == color2)
            color1 = color2 = dxOffice11DownedColor;
    }
}

bool O::IsMenuGradient(const TdxBarItemControl* control)
{
    // A null control or one on an internal bar window never continues its gradient into a menu.
    if (!control || WindowSiteOf(BarWindowOf(control)).IsInternal())
        return false;
    // Every sub item qualifies. A button qualifies only while GetDroppedDownFlat answers true for
    // it.
    if (dynamic_cast<const TdxBarSubItemControl*>(control))
        return true;
    const auto* button = dynamic_cast<const TdxBarButtonControl*>(control);
    return button && button->GetDroppedDownFlat();
}

bool O::IsSimpleMark(const TCustomdxBarControl* bar)
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    return site.Borderless() || site.IsMainMenu();
}

bool O::IsSingleMenuBorder(const TdxBarSubMenuControl* subMenu)
{
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // A menu with a background bitmap or a non-zero side bar gets a single frame in
    // SubMenuControlDrawClientBorder. Other menus get the open left edge that joins the glyph
    // column.
    return site.BackgroundBitmap() != nullptr || site.GetBarSize() != 0;
}

// ---- captions, marks and measures ----------------------------------------------------------

COLORREF O::BarCaptionBkColor(TCustomdxBarControl* /*bar*/, bool /*active*/) const
{
    // The same scheme colours are used whether or not the floating bar is active.
    return vcl::ColorToRGB(dxOffice11BarFloatingCaptionColor);
}

COLORREF O::BarCaptionColor(TCustomdxBarControl* /*bar*/, bool /*active*/) const
{
    return vcl::ColorToRGB(dxOffice11BarFloatingCaptionTextColor1);
}

COLORREF O::BarMarkArrowColor(TCustomdxBarControl* /*bar*/, TdxBarMarkState state) const
{
    // Pressed uses the third caption text colour, selected the second, and every other state the
    // first.
    const TColor color = state == msPressed ? dxOffice11BarFloatingCaptionTextColor3
        : state == msSelected              ? dxOffice11BarFloatingCaptionTextColor2
                                           : dxOffice11BarFloatingCaptionTextColor1;
    return vcl::ColorToRGB(color);
}

void O::BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    TColor color1, color2, border1, border2;
    GetMarkColors(bar, color1, color2, border1, border2);
    const bool vertical = ToolbarSiteOf(bar).IsVertical();
    // Borderless bars and main menus fill r with a plain tube gradient. Other bars draw the
    // rounded end described below.
    if (IsSimpleMark(bar)) {
        FillTubeGradientRect(dc, r, color1, color2, vertical);
        return;
    }
    // The mark is the bar's rounded end: two pixels of the bar's own background lead into it.
    const RECT gradientRect = GetBarGradientRect(bar);
    RECT lead, face;
    int px, py;
    TColor beside;
    if (!vertical) {
        lead = RECT { r.left, r.top, r.left + 2, r.bottom };
        px = r.left + 1;
        py = r.top;
        // The blend partner is the bar gradient's colour two pixels into r on the cross axis, so
        // the corner pixel matches the bar just beside it.
        beside = GetGradientColorRect(gradientRect, r.top + 2, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, false);
        face = RECT { r.left + 2, r.top - 2, r.right, r.bottom + 2 };
    } else {
        lead = RECT { r.left, r.top, r.right, r.top + 2 };
        px = r.left;
        py = r.top + 1;
        beside = GetGradientColorRect(gradientRect, r.left + 2, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, true);
        face = RECT { r.left - 2, r.top + 2, r.right + 2, r.bottom };
    }
    // With a null bar the two lead pixels are left unpainted; the corner pixel and the face are
    // still drawn.
    if (bar)
        bar->FillBackground(dc, lead, brush, vcl::clNone, true);
    Office11Pixel(dc, px, py, Office11Mid(border1, beside));
    FillTubeGradientRect(dc, face, color1, color2, vertical);
}

void O::BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const bool vertical = site.IsVertical();
    // A simple mark moves the figures 2 pixels on one axis and 1 on the other, because it lacks
    // the rounded end's extra border room.
    const int s = IsSimpleMark(bar) ? 2 : 0;
    const int t = IsSimpleMark(bar) ? 1 : 0;
    // The arrow is a 5-pixel line with a small filled triangle two pixels past it, turned for
    // vertical bars.
    auto arrow = [&](int x, int y, TColor color) {
        const COLORREF rgb = vcl::ColorToRGB(color);
        if (!vertical) {
            FillRectByColor(dc, RECT { x, y, x + 5, y + 1 }, color);
            FillTriangle(dc, { win::POINT { x, y + 3 }, win::POINT { x + 4, y + 3 }, win::POINT { x + 2, y + 5 } }, rgb);
        } else {
            FillRectByColor(dc, RECT { x, y, x + 1, y + 5 }, color);
            FillTriangle(dc, { win::POINT { x + 3, y }, win::POINT { x + 3, y + 4 }, win::POINT { x + 5, y + 2 } }, rgb);
        }
    };
    auto chevron = [&](int x, int y, TColor color) {
        const COLORREF rgb = vcl::ColorToRGB(color);
        if (!vertical)
            FillTriangle(dc, { win::POINT { x, y }, win::POINT { x + 1, y + 1 }, win::POINT { x, y + 2 } }, rgb);
        else
            FillTriangle(dc, { win::POINT { x, y }, win::POINT { x + 1, y + 1 }, win::POINT { x + 2, y } }, rgb);
    };
    // Each figure: its shadow one pixel right and down, then the figure itself.
    const int ax = !vertical ? r.right - 6 - s : r.right - 8 - t;
    // Example for a horizontal bordered bar with r.right=120 and r.bottom=24: the arrow's shadow
    // starts at (115,17) and the arrow at (114,16).
    const int ay = !vertical ? r.bottom - 8 - t : r.bottom - 6 - s;
    arrow(ax + 1, ay + 1, dxOffice11BarMarkArrowColor2);
    arrow(ax, ay, dxOffice11BarMarkArrowColor1);
    // The chevrons appear only when the bar has hidden items.
    if (!site.HasHiddenItems())
        return;
    const int cx = !vertical ? r.right - 7 - s : r.left + 3 - s;
    const int cy = !vertical ? r.top + 3 - t : r.bottom - 7 - t;
    // Two chevrons are drawn 4 pixels apart along the bar's direction, each with its own shadow.
    for (int k = 0; k < 2; ++k) {
        const int x = cx + (vertical ? 0 : 4 * k);
        const int y = cy + (vertical ? 4 * k : 0);
        chevron(x + 1, y + 1, dxOffice11BarMarkArrowColor2);
        chevron(x, y, dxOffice11BarMarkArrowColor1);
    }
}

void O::SubMenuControlDrawMark(TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, bool /*selected*/) const
{
    vcl::TBitmap* bitmap = dxOffice11SubMenuExpandBitmap;
    // No expand bitmap, or one of zero width, leaves the mark undrawn.
    if (!bitmap || bitmap->Width() <= 0)
        return;
    // Example: r={0,0,20,12} and a bitmap 7 wide give cell {1,1,19,11}, left = 10 − 3 = 7, and
    // glyph {7,1,14,1+height}. The glyph is centred across the cell and aligned to its top.
    RECT cell = r;
    win::InflateRect(&cell, -1, -1);
    const int left = (cell.left + cell.right) / 2 - bitmap->Width() / 2;
    const RECT glyph { left, cell.top, left + bitmap->Width(), cell.top + bitmap->Height() };
    TransparentDraw(dc, ToolbarBrushOf(subMenu), cell, glyph, bitmap, nullptr, -1, true, false, false, false, false,
        false, false, true, vcl::clNone, vcl::clNone);
}

int O::BeforeFingersSize() const
{
    // The Flat size plus the dock background indent (2 unless overridden) moves the grip past the
    // rounded end.
    return TdxBarItemControlFlatPainter::BeforeFingersSize() + BarBeforeFingersIndent();
}

int O::ComboBoxArrowWidth(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, int /*charWidth*/) const
{
    // A fixed 13 pixels, whatever the character width.
    return 13;
}

void O::BarBorderPaintSizes(TCustomdxBarControl* bar, RECT& r) const
{
    // For a non-toolbar bar, a null TdxBar goes to BarBorderSizes, which then falls back to the
    // Flat sizes.
    const TdxBarControl* toolbar = Office11Toolbar(bar);
    BarBorderSizes(toolbar ? toolbar->Bar() : nullptr, ToolbarSiteOf(bar).DockingStyle(), r);
}

void O::BarBorderSizes(TdxBar* bar, TdxBarDockingStyle style, RECT& r) const
{
    if (bar && bar->IsMainMenu()) {
        // A main menu has 2-pixel borders only across its length: dsTop or dsBottom gives
        // {0,2,0,2}. Every other style, dsNone included, gives {2,0,2,0}. BarDrawDockedBarBorder
        // fills those same 2-pixel strips from the dock.
        r = style == dsTop || style == dsBottom ? RECT { 0, 2, 0, 2 } : RECT { 2, 0, 2, 0 };
        return;
    }
    TdxBarItemControlFlatPainter::BarBorderSizes(bar, style, r);
}

void O::SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize, int& dropDownArrowWidth,
    int& markHeight, int& normalItemHeight) const
{
    TdxBarItemControlFlatPainter::SubMenuControlCalcDrawingConsts(
        subMenu, textSize, dropDownArrowWidth, markHeight, normalItemHeight);
    // The bitmap height plus 2 leaves room for the one-pixel inset on each side that
    // SubMenuControlDrawMark applies.
    if (dxOffice11SubMenuExpandBitmap)
        markHeight = dxOffice11SubMenuExpandBitmap->Height() + 2;
}

int O::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const
{
    // The 5 extra pixels are the same offset SubMenuControlDrawBorder uses to place the line under
    // the detach caption.
    return SubMenuSiteOf(subMenu).GetDetachCaptionSize() + 5;
}

void O::SubMenuControlOffsetDetachCaptionRect(RECT& r) const
{
    // Shrinks the caption rectangle by 2 pixels at each side and 4 at top and bottom.
    win::InflateRect(&r, -2, -4);
}

// ---- brushes -------------------------------------------------------------------------------

HBRUSH O::BarControlOwnerBrush(TdxBarManager* /*manager*/) const
{
    // These brushes are the shared scheme brushes, returned as they are without creating a copy.
    return dxOffice11OwnerControlDownedBrush;
}

HBRUSH O::BarToolbarBrush(TCustomdxBarControl* /*barControl*/) const
{
    return dxOffice11MenuBrush;
}

HBRUSH O::BarToolbarDownedBrush(TCustomdxBarControl* /*barControl*/) const
{
    return dxOffice11DownedBrush;
}

HBRUSH O::BarToolbarDownedSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return dxOffice11DownedSelectedBrush;
}

HBRUSH O::BarToolbarSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return dxOffice11ToolbarSelectedBrush;
}

HBRUSH O::BarToolbarBrushEx2(TCustomdxBarControl* /*barControl*/) const
{
    return dxOffice11MenuBrush;
}

HBRUSH O::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* /*subMenu*/) const
{
    return dxOffice11MenuBrush;
}

HBRUSH O::SubMenuControlGroupSeparatorBrush(TdxBarSubMenuControl* /*subMenu*/) const
{
    return dxOffice11BarSeparatorBrush1;
}

bool O::BarHasShadow(TCustomdxBarControl* barControl) const
{
    // A docked or floating toolbar on a non-internal window never casts a shadow; every other bar
    // window follows the Flat look's rule.
    if (Office11Toolbar(barControl) && !WindowSiteOf(barControl).IsInternal())
        return false;
    return TdxBarItemControlFlatPainter::BarHasShadow(barControl);
}

// ---- backgrounds ---------------------------------------------------------------------------

void O::DockControlFillBackground(TdxDockControl* dock, HDC dc, const RECT& whole, const RECT& r,
    const RECT& origin, HBRUSH /*brush*/, TColor /*color*/) const
{
    // whole is the dock's full rectangle, r the area to paint in the DC, and origin where r lies
    // inside whole. An empty whole or a null dock paints nothing.
    const int w = whole.right - whole.left, h = whole.bottom - whole.top;
    if (!dock || w <= 0 || h <= 0)
        return;
    TColor color1, color2;
    GetDockColors(dock, color1, color2);
    vcl::TBitmap* cache = dock->BackgroundCache();
    // Without a cache, the full gradient is shifted so that origin lands on r and drawn clipped to
    // r. Example: r.left=0 and origin.left=300 put whole's left edge at −300.
    if (!cache) {
        Office11SavedClip clip(dc);
        Office11Intersect(dc, r);
        RECT placed = whole;
        win::OffsetRect(&placed, r.left - origin.left, r.top - origin.top);
        FillGradientRect(dc, placed, color1, color2, true);
        return;
    }
    // The gradient is drawn once per size of the dock; every repaint copies from it.
    if (cache->Width() != w || cache->Height() != h) {
        // Resizing the cache and repainting it happen only when the dock's size differs from the
        // cache's size.
        cache->SetSize(w, h);
        FillGradientRect(cache->Canvas()->Handle(), RECT { 0, 0, w, h }, color1, color2, true);
    }
    // The copy starts at origin's offset inside whole. Example: origin.left=300 and whole.left=0
    // copy from cache column 300 to r.left.
    win::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, cache->Canvas()->Handle(),
        origin.left - whole.left, origin.top - whole.top, win::SRCCOPY);
}

void O::BarDrawDockedBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r, const RECT& origin,
    HBRUSH brush, TColor color) const
{
    // A transparent bar keeps the Flat look's background.
    if (IsTransparentBar(barControl)) {
        TdxBarItemControlFlatPainter::BarDrawDockedBackground(barControl, dc, r, origin, brush, color);
        return;
    }
    // Borderless bars and main menus show the dock's own gradient instead of a toolbar gradient.
    if (IsSimpleMark(barControl)) {
        Office11DockBackground(barControl, dc, r, origin, brush);
        return;
    }
    Office11SavedClip clip(dc);
    Office11Intersect(dc, r);
    RECT g = GetBarGradientRect(barControl);
    // The bar's gradient rectangle is moved by the same shift that takes origin to r, so each
    // painted part shows its matching slice of the one gradient.
    win::OffsetRect(&g, r.left - origin.left, r.top - origin.top);
    FillTubeGradientRect(dc, g, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, ToolbarSiteOf(barControl).IsVertical());
}

void O::BarDrawFloatingBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r, const RECT& origin,
    HBRUSH brush, TColor color) const
{
    // A null bar, an internal window or a transparent bar keeps the Flat background.
    if (!barControl || WindowSiteOf(barControl).IsInternal() || IsTransparentBar(barControl)) {
        TdxBarItemControlFlatPainter::BarDrawFloatingBackground(barControl, dc, r, origin, brush, color);
        return;
    }
    Office11SavedClip clip(dc);
    Office11Intersect(dc, r);
    // The gradient spans the whole client rectangle and the clip limits it to r, so a partial
    // repaint matches the rest of the window. origin is not consulted here.
    FillGradientRect(dc, barControl->ClientRect(), dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, false);
}

void O::BarDrawOwnerLink(TCustomdxBarControl* barControl, HDC dc) const
{
    const RECT link = SubMenuSiteOf(barControl).OwnerLinkBounds();
    // An empty link rectangle means the menu does not touch its opening control, so nothing is
    // filled.
    if (!win::IsRectEmpty(&link))
        win::FillRect(dc, &link, dxOffice11DropDownBorderBrush2);
}

void O::BarDrawBarControlOwnerFrame(TCustomdxBarControl* /*barControl*/, HDC dc, const RECT& r) const
{
    win::FrameRect(dc, &r, dxOffice11DropDownBorderBrush1);
}

void O::BarDrawBarControlOwnerLink(TCustomdxBarControl* barControl, HDC dc, const RECT& r, const RECT& linkRect,
    TdxBarItemControl* control) const
{
    // Controls whose gradient does not continue into the menu get the Flat link.
    if (!control || !IsMenuGradient(control)) {
        TdxBarItemControlFlatPainter::BarDrawBarControlOwnerLink(barControl, dc, r, linkRect, control);
        return;
    }
    // The link takes the end of the button's gradient it touches.
    const bool wide = linkRect.right - linkRect.left > linkRect.bottom - linkRect.top;
    // A wide link is a horizontal strip and counts as far when it lies below r's middle; a tall
    // link counts as far when it lies right of the middle. Example: r={0,0,80,22} and link
    // {2,21,78,22}: wide, 21 > 11, far, so the second downed colour is used.
    const bool far = wide ? linkRect.top > (r.top + r.bottom) / 2 : linkRect.left > (r.left + r.right) / 2;
    FillRectByColor(dc, linkRect, far ? dxOffice11MenuDownedColor2 : dxOffice11MenuDownedColor1);
}

// ---- toolbars ------------------------------------------------------------------------------

void O::BarDrawFingerElements(TCustomdxBarControl* /*bar*/, HDC dc, const RECT& r, bool horizontal) const
{
    Office11DrawFingerElements(dc, r, horizontal);
}

void O::BarDrawBeginGroup(TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const
{
    // The whole cell gets the bar's background first so that the separator lines sit on the bar's
    // gradient.
    if (bar)
        bar->FillBackground(dc, r, brush, vcl::clNone, true);
    RECT line, light;
    // The separator is a dark line with a light line one pixel further on both axes. Example: a
    // horizontal separator after the inset spans r.left+3 to r.right−4, and its light line spans
    // r.left+4 to r.right−3.
    if (horizontalLine) {
        win::InflateRect(&r, 0, -BarBeginGroupSideSize());
        line = RECT { r.left + 3, r.top, r.right - 4, r.top + 1 };
        light = RECT { r.left + 4, r.top + 1, r.right - 3, r.top + 2 };
    } else {
        win::InflateRect(&r, -2, 0);
        line = RECT { r.left, r.top + 3, r.left + 1, r.bottom - 4 };
        light = RECT { r.left + 1, r.top + 4, r.left + 2, r.bottom - 3 };
    }
    win::FillRect(dc, &line, dxOffice11BarSeparatorBrush1);
    win::FillRect(dc, &light, dxOffice11BarSeparatorBrush2);
}

void O::BarDrawCaptionElement(TCustomdxBarControl* bar, HDC dc, RECT r, TdxBarMarkState state) const
{
    if (state == msNone) {
        // The idle caption element takes the caption background colour the toolbar site reports,
        // cast to a TColor.
        FillRectByColor(dc, r, static_cast<TColor>(ToolbarSiteOf(bar).GetCaptionBkColor()));
        return;
    }
    // Any state other than msNone gets the selection frame. msSelected fills the inside with the
    // first selected colour; every other state, pressed included, fills it with the second.
    Office11FrameSelectedRect(dc, r);
    win::InflateRect(&r, -1, -1);
    FillRectByColor(dc, r, state == msSelected ? dxOffice11SelectedColor1 : dxOffice11SelectedColor2);
}

void O::BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const bool vertical = site.IsVertical();
    const bool mainMenu = site.IsMainMenu();
    // The strips are passed as both r and origin, so they are taken in the bar's own coordinates.
    auto dockBackground = [&](const RECT& x) { Office11DockBackground(bar, dc, x, x, brush); };
    // A main menu has no rounded border: only its two 2-pixel cross-axis strips show the dock. A
    // bordered bar draws its rounded ends, and a borderless bar draws no border.
    if (mainMenu) {
        if (!vertical) {
            dockBackground(RECT { r.left, r.top, r.right, r.top + 2 });
            dockBackground(RECT { r.left, r.bottom - 2, r.right, r.bottom });
        } else {
            dockBackground(RECT { r.left, r.top, r.left + 2, r.bottom });
            dockBackground(RECT { r.right - 2, r.top, r.right, r.bottom });
        }
    } else if (!site.Borderless())
        DrawRoundedBorder(bar, dc, r, brush);
    // Bars that cannot be moved get no grip dots.
    if (!site.CanMoving())
        return;
    RECT inner = r;
    // Example for r={0,0,200,26} with BeforeFingersSize b and GripperSize g: inner is {2,2,198,24}
    // and the strip is {2+b,5,2+b+g,21}.
    win::InflateRect(&inner, -2, -2);
    RECT strip;
    if (!vertical) {
        const int left = inner.left + BeforeFingersSize();
        strip = RECT { left, inner.top + 3, left + GripperSize(), inner.bottom - 3 };
    } else {
        const int top = inner.top + BeforeFingersSize();
        strip = RECT { inner.left + 3, top, inner.right - 3, top + GripperSize() };
    }
    // Passing !vertical makes a horizontal bar get a column of dots and a vertical bar a row.
    BarDrawFingerElements(bar, dc, strip, !vertical);
}

void O::DrawRoundedBorder(TCustomdxBarControl* bar, HDC dc, const RECT& rect, HBRUSH brush) const
{
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const bool vertical = site.IsVertical();
    const bool mark = site.MarkExists();
    // The shadow line uses the first border colour. bc1, the second, is the outline pixel at each
    // rounded corner.
    const Office11TempBrush shadow(dxOffice11BarBorderColors[0]);
    TColor markColor1, markColor2, markBorder, markBorder2;
    GetMarkColors(bar, markColor1, markColor2, markBorder, markBorder2);
    const TColor bc1 = dxOffice11BarBorderColors[1];

    const TdxBarControl* toolbar = Office11Toolbar(bar);
    // With no dock, dockRect is empty and the dock colours are the defaults. The blended pixels
    // then sample that empty rectangle.
    const TdxDockControl* dockControl = toolbar ? toolbar->DockControl() : nullptr;
    const RECT dockRect = dockControl ? dockControl->ClientRect() : RECT {};
    TColor dockColor1, dockColor2;
    GetDockColors(dockControl, dockColor1, dockColor2);
    const win::POINT inDock = site.PositionInDock();
    const RECT barRect = GetBarGradientRect(bar);
    // Returns the dock gradient's colour at bar column x, by adding the bar's position in the
    // dock. The corner blends use it to match the dock just outside the bar.
    auto dock = [&](int x) { return GetGradientColorRect(dockRect, x + inDock.x, dockColor1, dockColor2, true); };
    // Returns the bar gradient's colour at position v along its cross axis.
    auto barAt = [&](int v) {
        return GetGradientColorRect(barRect, v, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, vertical);
    };
    auto dockBackground = [&](const RECT& x) { Office11DockBackground(bar, dc, x, x, brush); };
    auto dockPixel = [&](int x, int y) { dockBackground(RECT { x, y, x + 1, y + 1 }); };
    // Repaints a piece with the bar's own background through the virtual BarDrawDockedBackground,
    // so a transparent bar still gets the Flat background there.
    auto ownBackground = [&](const RECT& x) { BarDrawDockedBackground(bar, dc, x, x, brush, vcl::clNone); };
    auto pixel = [&](int x, int y, TColor c) { Office11Pixel(dc, x, y, c); };
    const int n = BarBeforeFingersIndent();
    int L = rect.left, T = rect.top;
    const int Rt = rect.right, B = rect.bottom;
    // When a mark exists, the last 11 pixels along the bar belong to the mark's rounded face and
    // are left out of the edge fills.
    const int cut = mark ? 11 : 0;

    if (!vertical) {
        // Horizontal bar: the leading indent columns and the top row show the dock. L and T then
        // move inside so later offsets count from the rounded body.
        dockBackground(RECT { L, T, L + n, B });
        L += n;
        dockBackground(RECT { L, T, Rt, T + 1 });
        T += 1;
        // The bottom-left corner is cut on a diagonal with dock pixels, blend pixels and the bc1
        // outline.
        dockPixel(L, B - 2);
        dockPixel(L + 1, B - 1);
        ownBackground(RECT { L, T + 2, L + 1, B - 3 });
        pixel(L + 1, B - 3, bc1);
        pixel(L, B - 3, Office11Mid(dock(L), bc1));
        pixel(L + 1, B - 2, Office11Mid(dock(L), bc1));
        pixel(L, T + 1, Office11Mid(dock(L), barAt(T + 1)));
        pixel(L + 1, T, Office11Mid(dock(L), barAt(T + 1)));

        // Example for rect {0,0,200,26} with a mark and an indent of 2: L=2, T=1, and this fills
        // the top edge {4,1,187,2}.
        ownBackground(RECT { L + 2, T, Rt - 2 - cut, T + 1 });
        if (mark) {
            pixel(Rt - 12, T, markBorder);
            pixel(Rt - 2, T + 1, markBorder);
            pixel(Rt - 13, T, Office11Mid(markBorder, barAt(T + 1)));
            pixel(Rt - 2, T, Office11Mid(markBorder, dock(Rt)));
            pixel(Rt - 1, T + 1, Office11Mid(markBorder, dock(Rt)));
        } else {
            pixel(Rt - 2, T, Office11Mid(dock(Rt), barAt(T + 1)));
            pixel(Rt - 1, T + 1, Office11Mid(dock(Rt), barAt(T + 1)));
        }

        if (!mark) {
            ownBackground(RECT { Rt - 2, T + 1, Rt - 1, B - 2 });
            ownBackground(RECT { Rt - 1, T + 2, Rt, B - 1 });
        } else {
            {
                // The clip is built from several rectangles that outline the mark's rounded shape.
                // One tube gradient over {Rt−12,T,Rt,B} then shows only inside that outline; the
                // saved clip comes back at the end of the block.
                Office11SavedClip clip(dc);
                Office11Intersect(dc, RECT { Rt - 11, T, Rt - 2, T + 1 });
                AddRectToClipRgn(dc, RECT { Rt - 2, T + 2, Rt, B - 2 });
                AddRectToClipRgn(dc, RECT { Rt - 12, B - 1, Rt - 2, B });
                AddRectToClipRgn(dc, RECT { Rt - 11, B - 2, Rt - 1, B - 1 });
                FillTubeGradientRect(dc, RECT { Rt - 12, T, Rt, B }, markColor1, markColor2, false);
            }
            // The blends at the mark's far bottom corner use the mark's second colour, which is
            // where the tube gradient ends.
            pixel(Rt - 1, B - 2, Office11Mid(markColor2, dock(Rt)));
            pixel(Rt - 2, B - 1, Office11Mid(markColor2, dock(Rt)));
        }

        // The bottom shadow stops short of the mark when there is one. With the example it is
        // {4,25,187,26}; without a mark it reaches Rt−2.
        ownBackground(RECT { L + 2, B - 2, Rt - 2 - cut, B - 1 });
        if (mark) {
            pixel(Rt - 13, B - 1, Office11Mid(markColor2, bc1));
            pixel(Rt - 12, B - 2, Office11Mid(markColor2, bc1));
            pixel(Rt - 13, B - 2, bc1);
            const RECT line { L + 2, B - 1, Rt - 13, B };
            win::FillRect(dc, &line, shadow.get());
        } else {
            pixel(Rt - 2, B - 1, Office11Mid(bc1, dock(Rt)));
            pixel(Rt - 1, B - 2, Office11Mid(bc1, dock(Rt)));
            pixel(Rt - 2, B - 2, bc1);
            const RECT line { L + 2, B - 1, Rt - 2, B };
            win::FillRect(dc, &line, shadow.get());
        }
    } else {
        // Vertical bar: the same steps turned a quarter turn. The leading indent rows and the left
        // column show the dock, and the mark sits at the bottom end.
        dockBackground(RECT { L, T, Rt, T + n });
        T += n;
        dockBackground(RECT { L, T, L + 1, B });
        L += 1;
        ownBackground(RECT { L, T + 2, L + 1, B - 2 - cut });
        ownBackground(RECT { L + 2, T, Rt - 2, T + 1 });
        pixel(Rt - 2, T + 1, bc1);
        pixel(Rt - 2, T, Office11Mid(dock(L), bc1));
        pixel(Rt - 1, T + 1, Office11Mid(dock(L), bc1));
        pixel(L, T + 1, Office11Mid(dock(L), barAt(L)));
        pixel(L + 1, T, Office11Mid(dock(L), barAt(L)));

        if (mark) {
            pixel(L, B - 13, Office11Mid(markBorder, barAt(L + 1)));
            pixel(L, B - 12, markBorder);
            pixel(L + 1, B - 2, markBorder);
            pixel(L, B - 2, Office11Mid(markBorder, dock(L)));
            pixel(L + 1, B - 1, Office11Mid(markBorder, dock(L)));
        } else {
            pixel(L, B - 2, Office11Mid(dock(L), barAt(L + 1)));
            pixel(L + 1, B - 1, Office11Mid(dock(L), barAt(L + 1)));
        }

        ownBackground(RECT { Rt - 2, T + 2, Rt - 1, B - 2 - cut });
        if (mark) {
            {
                // Same clip-outline method as the horizontal mark, with the tube gradient run
                // vertically over {L,B−12,Rt,B}.
                Office11SavedClip clip(dc);
                Office11Intersect(dc, RECT { L, B - 11, L + 1, B - 2 });
                AddRectToClipRgn(dc, RECT { L + 2, B - 2, Rt - 2, B });
                AddRectToClipRgn(dc, RECT { Rt - 2, B - 11, Rt - 1, B - 1 });
                AddRectToClipRgn(dc, RECT { Rt - 1, B - 12, Rt, B - 2 });
                FillTubeGradientRect(dc, RECT { L, B - 12, Rt, B }, markColor1, markColor2, true);
            }
            pixel(Rt - 1, B - 2, Office11Mid(markColor2, dock(Rt)));
            pixel(Rt - 2, B - 1, Office11Mid(markColor2, dock(Rt)));
        } else
            ownBackground(RECT { L + 2, B - 1, Rt - 1, B });

        // The shadow here is the right column, ending before the mark when there is one.
        if (!mark) {
            ownBackground(RECT { L + 1, B - 2, Rt - 2, B - 1 });
            pixel(Rt - 2, B - 1, Office11Mid(bc1, dock(Rt)));
            pixel(Rt - 1, B - 2, Office11Mid(bc1, dock(Rt)));
            pixel(Rt - 2, B - 2, bc1);
            const RECT line { Rt - 1, T + 2, Rt, B - 2 };
            win::FillRect(dc, &line, shadow.get());
        } else {
            pixel(Rt - 2, B - 12, Office11Mid(markColor2, bc1));
            pixel(Rt - 1, B - 13, Office11Mid(markColor2, bc1));
            pixel(Rt - 2, B - 13, bc1);
            const RECT line { Rt - 1, T + 2, Rt, B - 13 };
            win::FillRect(dc, &line, shadow.get());
        }
    }
    // After L and T have moved, the four outer corner pixels of the body are reset to the dock's
    // background, which rounds off the ends.
    dockPixel(L, T);
    dockPixel(Rt - 1, T);
    dockPixel(L, B - 1);
    dockPixel(Rt - 1, B - 1);
}

void O::BarDrawFloatingBarBorder(TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const
{
    // Internal window: one dropdown-border frame, then frames with the given brush until the edge
    // reaches second.left. Example: r.left=0 and second.left=3 give two inner frames. r is left
    // shrunk by that many pixels.
    if (WindowSiteOf(bar).IsInternal()) {
        win::FrameRect(dc, &r, dxOffice11DropDownBorderBrush1);
        for (int x = r.left + 1; x < second.left; ++x) {
            win::InflateRect(&r, -1, -1);
            win::FrameRect(dc, &r, brush);
        }
        return;
    }
    // Non-internal floating bar: two outer frames and one inner frame, leaving r inset by 2 for
    // the caller.
    const Office11TempBrush outer(dxOffice11BarFloatingBorderColor1);
    const Office11TempBrush inner(dxOffice11BarFloatingBorderColor2);
    win::FrameRect(dc, &r, outer.get());
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, outer.get());
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, inner.get());
    // The corners of the inner frame take the outer colour: the frame looks rounded.
    for (const win::POINT p : { win::POINT { r.left, r.top }, win::POINT { r.right - 1, r.top },
             win::POINT { r.left, r.bottom - 1 }, win::POINT { r.right - 1, r.bottom - 1 } }) {
        const RECT corner { p.x, p.y, p.x + 1, p.y + 1 };
        win::FillRect(dc, &corner, outer.get());
    }
}

void O::BarDrawFloatingBarCaption(
    TCustomdxBarControl* bar, HDC dc, RECT& captionRect, RECT& second, HBRUSH /*brush*/) const
{
    // The caption is drawn by the Flat painter's shared instance with a brush of the third
    // floating-border colour instead of the given one. That temporary brush is deleted when this
    // function returns.
    const Office11TempBrush frame(dxOffice11BarFloatingBorderColor3);
    static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlFlatPainter::Painter())
        ->BarDrawFloatingBarCaption(bar, dc, captionRect, second, frame.get());
}

RECT O::BarMarkRect(TCustomdxBarControl* bar) const
{
    RECT r = TdxBarItemControlFlatPainter::BarMarkRect(bar);
    // Borderless bars and main menus keep the Flat mark rectangle.
    if (IsSimpleMark(bar))
        return r;
    // The rounded mark reaches into the border on the bar's far side.
    switch (ToolbarSiteOf(bar).DockingStyle()) {
    // Left and right docks widen the mark by one pixel on each side and extend it 2 down. Top and
    // bottom docks extend it 1 up, 2 right and 1 down. A floating bar keeps the Flat rectangle.
    case dsLeft:
    case dsRight:
        --r.left;
        ++r.right;
        r.bottom += 2;
        break;
    case dsTop:
    case dsBottom:
        --r.top;
        r.right += 2;
        ++r.bottom;
        break;
    case dsNone:
        break;
    }
    return r;
}

void O::BarMarkRectInvalidate(TCustomdxBarControl* bar) const
{
    TdxBarItemControlFlatPainter::BarMarkRectInvalidate(bar);
    // The rounded mark reaches into the window frame, so a docked bar with a window handle also
    // has its non-client area repainted at once through a sent WM_NCPAINT.
    if (bar && bar->HandleAllocated() && ToolbarSiteOf(bar).DockingStyle() != dsNone)
        win::SendMessage(bar->WindowHandle(), win::WM_NCPAINT, 1, 0);
}

// ---- status bar ----------------------------------------------------------------------------

void O::BarDrawStatusBarGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    // All five status bar operations use the same test, so the sizes they report and the painting
    // they do always come from the same look.
    if (Office11ThemedStatusBar(ManagerOf(bar)))
        Office11AsXP()->BarDrawStatusBarGrip(bar, dc, r, brush);
    else
        TdxBarItemControlFlatPainter::BarDrawStatusBarGrip(bar, dc, r, brush);
}

void O::BarDrawStatusBarTopBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    if (Office11ThemedStatusBar(ManagerOf(bar)))
        Office11AsXP()->BarDrawStatusBarTopBorder(bar, dc, r, brush);
    else
        TdxBarItemControlFlatPainter::BarDrawStatusBarTopBorder(bar, dc, r, brush);
}

void O::StatusBarFillBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, const RECT& origin,
    const RECT& whole, HBRUSH brush, TColor color) const
{
    if (Office11ThemedStatusBar(ManagerOf(bar)))
        Office11AsXP()->StatusBarFillBackground(bar, dc, r, origin, whole, brush, color);
    else
        TdxBarItemControlFlatPainter::StatusBarFillBackground(bar, dc, r, origin, whole, brush, color);
}

win::SIZE O::StatusBarGripSize(TdxBarManager* manager) const
{
    return Office11ThemedStatusBar(manager) ? Office11AsXP()->StatusBarGripSize(manager)
                                            : TdxBarItemControlFlatPainter::StatusBarGripSize(manager);
}

int O::StatusBarTopBorderSize(TdxBarManager* manager) const
{
    return Office11ThemedStatusBar(manager) ? Office11AsXP()->StatusBarTopBorderSize(manager)
                                            : TdxBarItemControlFlatPainter::StatusBarTopBorderSize(manager);
}

// ---- sub-menus -----------------------------------------------------------------------------

void O::SubMenuControlDrawBackground(
    TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, HBRUSH brush, TColor color) const
{
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // A menu with a background bitmap keeps the Flat background and has no glyph column gradient.
    if (site.BackgroundBitmap()) {
        TdxBarItemControlFlatPainter::SubMenuControlDrawBackground(subMenu, dc, r, brush, color);
        return;
    }
    const int x1 = MenuIndent1(subMenu);
    const int x2 = MenuIndent2(subMenu);
    // Menu items shown as non-recent get the non-recent pair of indent colours.
    const bool nonRecent = site.PaintingNonRecent();
    const TColor color1 = nonRecent ? dxOffice11MenuNonRecentIndentColor1 : dxOffice11MenuIndentColor1;
    const TColor color2 = nonRecent ? dxOffice11MenuNonRecentIndentColor2 : dxOffice11MenuIndentColor2;
    Office11SavedClip clip(dc);
    Office11Intersect(dc, r);
    // The glyph column gradient runs from x=0 to x1. Example: x1=24 and x2=0 fill
    // {0,top,24,bottom} with the gradient and the rest from x=24 with the brush.
    FillTubeGradientRect(dc, RECT { 0, r.top, x1, r.bottom }, color1, color2, true);
    // The extra strip of an internal menu continues in the column gradient's second colour.
    if (x2 != 0)
        FillRectByColor(dc, RECT { x1, r.top, x1 + x2, r.bottom }, color2);
    const RECT rest { x1 + x2, r.top, r.right, r.bottom };
    if (!win::IsRectEmpty(&rest))
        win::FillRect(dc, &rest, brush);
}

void O::SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    win::FrameRect(dc, &r, dxOffice11DropDownBorderBrush1);
    const TdxBarSubMenuPainterSite& site = SubMenuSiteOf(subMenu);
    // The side that touches the opening button stays open.
    const RECT link = site.OwnerLinkBounds();
    // The opening-side gap in the frame is painted over with the menu colour.
    if (!win::IsRectEmpty(&link))
        win::FillRect(dc, &link, dxOffice11MenuBrush);
    // Only detachable menus get the inner frame, the caption band and the detach caption.
    if (!site.Detachable())
        return;
    win::InflateRect(&r, -1, -1);
    // y is the line under the detach caption, at the same caption size plus 5 that
    // SubMenuControlDetachCaptionAreaSize reports.
    const int y = r.top + site.GetDetachCaptionSize() + 5;
    win::FrameRect(dc, &r, dxOffice11MenuBrush);
    ++r.top;
    // After the top moves down one pixel, two rows at the top and the row just above y are filled
    // with the menu colour, framing the caption.
    for (const RECT& part : { RECT { r.left, r.top, r.right, r.top + 2 }, RECT { r.left, y - 1, r.right, y } })
        win::FillRect(dc, &part, dxOffice11MenuBrush);
    SubMenuControlDrawDetachCaption(subMenu, dc, site.DetachCaptionRect());
}

void O::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH /*brush*/) const
{
    // Menus with a bitmap or a side bar get one full frame of the menu colour.
    if (IsSingleMenuBorder(subMenu)) {
        win::FrameRect(dc, &r, dxOffice11MenuBrush);
        return;
    }
    // Otherwise only the top, right and bottom sides take the menu colour.
    for (const RECT& part : { RECT { r.left, r.top, r.right, r.top + 1 }, RECT { r.right - 1, r.top, r.right, r.bottom },
             RECT { r.left, r.bottom - 1, r.right, r.bottom } })
        win::FillRect(dc, &part, dxOffice11MenuBrush);
    // The glyph column's gradient runs on to the menu's edge.
    FillRectByColor(dc, RECT { r.left, r.top + 1, r.left + 1, r.bottom - 1 }, dxOffice11MenuIndentColor1);
}

void O::SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    int k;
    // A selected caption gets the selection frame and the selected brush with k=0. An idle caption
    // gets the plain brush with k=1.
    if (SubMenuSiteOf(subMenu).DetachCaptionSelected()) {
        Office11FrameSelectedRect(dc, r);
        win::InflateRect(&r, -1, -1);
        win::FillRect(dc, &r, dxOffice11DetachableSelectedBrush);
        k = 0;
    } else {
        win::FillRect(dc, &r, dxOffice11DetachableBrush);
        k = 1;
    }
    // The dot row is inset horizontally by a quarter of the width plus 2k, and vertically by k+1.
    // Example: an idle caption 100 wide is inset 25 at each side and 2 at top and bottom.
    win::InflateRect(&r, -((r.right - r.left + 2 * k) / 4), -(k + 1));
    BarDrawFingerElements(subMenu, dc, r, false);
}

} // namespace bars
