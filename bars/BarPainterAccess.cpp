/*
 * Answers painters' questions about an item control and its bar window. Each function finds the
 * control's parent window, that window's painter and manager, and returns a neutral default when
 * the control or window is null. Sub-menu, toolbar and window sites are found by cross-casting the
 * window, with a static default site when it implements none. Brush queries are forwarded to the
 * window's painter. FlatBrushesOf keeps one shared set of five brushes and rebuilds it whenever
 * the requested colours differ from the last ones.
 */
#include "bars/BarPainterAccess.h"

#include "bars/BarDrawRoutines.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ImageList.h"
#include "platform/base/SysColors.h"

#include <algorithm>
#include <array>

namespace bars {

// The default site knows no visible controls: every index gives null.
TdxBarItemControl* TdxBarSubMenuPainterSite::VisibleControl(int index) const
{
    (void)index;
    return nullptr;
}

win::RECT TdxBarSubMenuPainterSite::ItemRectEx(TdxBarItemControl* control) const
{
    return control ? control->ItemRect() : win::RECT {};
}

// The default toolbar site paints its caption in the system's inactive caption colours.
win::COLORREF TdxBarToolbarPainterSite::GetCaptionBkColor() const
{
    return win::GetSysColor(win::COLOR_INACTIVECAPTION);
}

win::COLORREF TdxBarToolbarPainterSite::GetCaptionColor() const
{
    return win::GetSysColor(win::COLOR_CAPTIONTEXT);
}

void TdxBarToolbarPainterSite::DockFillBackground(
    win::HDC dc, const win::RECT& r, const win::RECT& origin, win::HBRUSH brush, vcl::TColor color) const
{
    FillRectWithBackground(dc, r, origin, brush, color, nullptr);
}

// A window that is not this site, or null, shares one static default site, so the returned
// reference stays valid after the call.
const TdxBarSubMenuPainterSite& SubMenuSiteOf(const TCustomdxBarControl* bar)
{
    static const TdxBarSubMenuPainterSite plain;
    const auto* site = dynamic_cast<const TdxBarSubMenuPainterSite*>(bar);
    return site ? *site : plain;
}

const TdxBarToolbarPainterSite& ToolbarSiteOf(const TCustomdxBarControl* bar)
{
    static const TdxBarToolbarPainterSite plain;
    const auto* site = dynamic_cast<const TdxBarToolbarPainterSite*>(bar);
    return site ? *site : plain;
}

const TdxBarWindowPainterSite& WindowSiteOf(const TCustomdxBarControl* bar)
{
    static const TdxBarWindowPainterSite plain;
    const auto* site = dynamic_cast<const TdxBarWindowPainterSite*>(bar);
    return site ? *site : plain;
}

std::string ComboTextOf(const TdxBarItem* item, int index)
{
    // A combo answers both its current text (-1) and its entries; an edit has only its current
    // text, so any other index gives an empty string, as does any other item kind.
    if (const auto* combo = dynamic_cast<const TdxBarComboPainterSite*>(item))
        return index == -1 ? combo->Text() : combo->ItemText(index);
    if (const auto* edit = dynamic_cast<const TdxBarEdit*>(item); edit && index == -1)
        return edit->Text();
    return {};
}

TdxBarPainterClass PainterOf(const TCustomdxBarControl* bar)
{
    return bar ? bar->Painter() : TdxBarItemControlPainter::Painter();
}

TCustomdxBarControl* BarWindowOf(const TdxBarItemControl* control)
{
    return control ? control->Parent() : nullptr;
}

TdxBarManager* ManagerOf(const TdxBarItemControl* control)
{
    return ManagerOf(BarWindowOf(control));
}

TdxBarManager* ManagerOf(const TCustomdxBarControl* bar)
{
    return bar ? bar->BarManager() : nullptr;
}

bool IsInSubMenu(const TdxBarItemControl* control)
{
    return SubMenuOf(control) != nullptr;
}

TdxBarSubMenuControl* SubMenuOf(const TdxBarItemControl* control)
{
    return dynamic_cast<TdxBarSubMenuControl*>(BarWindowOf(control));
}

int TextSizeOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    return bar ? bar->TextSize() : 0;
}

int ArrowSizeOf(const TdxBarItemControl* control)
{
    // Example: TextSize 30 gives 6; TextSize 15 gives 3, raised to the minimum 4; no window gives
    // 4.
    return std::max(4, TextSizeOf(control) / 5);
}

bool EnabledOf(const TdxBarItemControl* control)
{
    return control && control->Enabled();
}

std::string CaptionOf(const TdxBarItemControl* control)
{
    // The control's own answer: some controls show another link's caption or a marked one.
    return control && control->ItemLink() ? control->GetCaption() : std::string();
}

bool NonRecentOf(const TdxBarItemControl* control)
{
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(BarWindowOf(control));
    return menu && menu->IsNonRecentRow(control);
}

bool NonRecentRunStartOf(const TdxBarItemControl* control)
{
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(BarWindowOf(control));
    return menu && menu->IsBlockStartRow(control);
}

bool PressedOf(const TdxBarItemControl* /*control*/)
{
    // Menu entries choose on release and show no pressed state; toolbar buttons will.
    return false;
}

int FontSizeOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // Without a window 8 points is assumed.
    return bar ? bar->Canvas()->Font()->Size() : 8;
}

int FontHeightOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    return bar ? bar->Canvas()->Font()->Height() : 0;
}

int NormalItemHeightInSubMenuOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    int textSize = bar ? bar->TextSize() : 0;
    int arrowWidth = 0, markHeight = 0, normalHeight = 0;
    // The painter is asked with no menu window, and the arrow width and mark height it fills are
    // dropped.
    PainterOf(bar)->SubMenuControlCalcDrawingConsts(nullptr, textSize, arrowWidth, markHeight, normalHeight);
    return normalHeight;
}

TCustomdxBarControl* OwnedBarControlOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // The window's child bar counts only while this control is the selected one; any other control
    // of the window owns no menu.
    return bar && bar->SelectedControl() == control ? bar->ChildBar() : nullptr;
}

bool ShowsCaptionOf(const TdxBarItemControl* control)
{
    const auto* sub = control ? dynamic_cast<const TCustomdxBarSubItem*>(control->Item()) : nullptr;
    // Any item that is not a sub item, and a null control, show the caption.
    return !sub || sub->ShowCaption();
}

win::COLORREF BrushColorOf(win::HBRUSH brush)
{
    win::LOGBRUSH logBrush {};
    // When GetObject does not return a whole LOGBRUSH, the handle is compared with the
    // pseudo-brush of each system colour index 0 to 30; an unmatched handle gives the button face
    // colour.
    if (win::GetObject(brush, sizeof(logBrush), &logBrush) == sizeof(logBrush))
        return logBrush.lbColor;
    for (int index = 0; index < 31; ++index)
        if (brush == win::SysColorPseudoBrush(index))
            return win::GetSysColor(index);
    return win::GetSysColor(win::COLOR_BTNFACE);
}

// The image is the control's to say: an entry standing for another link (quick customizing)
// shows that link's.
vcl::TBitmap* GlyphOf(const TdxBarItemControl* control)
{
    return control ? control->GetGlyph() : nullptr;
}

vcl::TCustomImageList* ImagesOf(const TdxBarItemControl* control, bool toolbar)
{
    if (!control)
        return nullptr;
    // Large icons without large images show the normal ones.
    vcl::TCustomImageList* images = control->GetImages(toolbar);
    // For a menu (toolbar false) with no list the result is null.
    return images || !toolbar ? images : control->GetImages(false);
}

int ImageIndexOf(const TdxBarItemControl* control)
{
    return control ? control->GetImageIndex() : -1;
}

bool ImageExistsOf(const TdxBarItemControl* control)
{
    vcl::TBitmap* glyph = GlyphOf(control);
    // A non-empty glyph is enough; otherwise the list for toolbar false must hold the index,
    // checked as 0 <= index < Count.
    if (glyph && !glyph->Empty())
        return true;
    vcl::TCustomImageList* images = ImagesOf(control, false);
    const int index = ImageIndexOf(control);
    return images && index >= 0 && index < images->Count();
}

bool ImageEnabledOf(const TdxBarItemControl* control, TdxBarPaintType /*paintType*/)
{
    // The paint type is not used: the image follows the control's enabled state alone.
    return EnabledOf(control);
}

win::HBRUSH ToolbarBrushOf(const TCustomdxBarControl* bar)
{
    return PainterOf(bar)->BarToolbarBrush(const_cast<TCustomdxBarControl*>(bar));
}

win::HBRUSH ToolbarSelBrushOf(const TCustomdxBarControl* bar)
{
    return PainterOf(bar)->BarToolbarSelBrush(const_cast<TCustomdxBarControl*>(bar));
}

win::HBRUSH ToolbarDownedBrushOf(const TCustomdxBarControl* bar)
{
    return PainterOf(bar)->BarToolbarDownedBrush(const_cast<TCustomdxBarControl*>(bar));
}

win::HBRUSH ToolbarDownedSelBrushOf(const TCustomdxBarControl* bar)
{
    return PainterOf(bar)->BarToolbarDownedSelBrush(const_cast<TCustomdxBarControl*>(bar));
}

win::HBRUSH ToolbarItemsBrushOf(const TCustomdxBarControl* bar)
{
    // A window that is not a sub-menu passes null to the painter.
    auto* subMenu = dynamic_cast<TdxBarSubMenuControl*>(const_cast<TCustomdxBarControl*>(bar));
    return PainterOf(bar)->SubMenuControlToolbarItemsBrush(subMenu);
}

win::HBRUSH BarControlOwnerBrushOf(const TCustomdxBarControl* bar)
{
    return PainterOf(bar)->BarControlOwnerBrush(ManagerOf(bar));
}

win::HBRUSH ItemBrushOf(const TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    win::HBRUSH brush = ToolbarBrushOf(bar);
    if (auto* subMenu = dynamic_cast<TdxBarSubMenuControl*>(bar)) {
        // The hidden entries of an expanded personalised menu are lighter.
        if (subMenu->IsNonRecentRow(control) && subMenu->NonRecentBrush() && !PainterOf(bar)->IgnoreNonRecentColor())
            return subMenu->NonRecentBrush();
        // Every other menu entry, and an entry with no window, gets the toolbar brush prepared by
        // the painter; toolbar entries get it unprepared.
        PainterOf(bar)->SubMenuControlPrepareBkBrush(subMenu, brush);
    }
    else if (!bar)
        PainterOf(bar)->SubMenuControlPrepareBkBrush(nullptr, brush);
    return brush;
}

void FillBackgroundOf(
    const TCustomdxBarControl* bar, win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color)
{
    auto* window = const_cast<TCustomdxBarControl*>(bar);
    TdxBarPainterClass painter = PainterOf(bar);
    // Sub-menus go through the painter and any other window fills itself; with no window the
    // painter draws the floating background with r as both rectangle and origin.
    if (auto* subMenu = dynamic_cast<TdxBarSubMenuControl*>(window))
        painter->SubMenuControlDrawBackground(subMenu, dc, r, brush, color);
    else if (window)
        // Client coordinates: the window shifts them onto its whole background.
        window->FillBackground(dc, r, brush, color, true);
    else
        painter->BarDrawFloatingBackground(window, dc, r, r, brush, color);
}

bool IsTransparentBar(const TCustomdxBarControl* bar)
{
    return WindowSiteOf(bar).IsTransparent();
}

const TdxBarFlatBrushes& FlatBrushesOf(const TdxBarManager* manager)
{
    static TdxBarFlatBrushes brushes {};
    static std::array<win::COLORREF, 5> colors {};
    // Without a manager the system colour brushes are returned, read again on each call; these
    // brushes need no deleting.
    if (!manager) {
        static TdxBarFlatBrushes system {};
        system = { win::GetSysColorBrush(win::COLOR_BTNFACE), win::GetSysColorBrush(win::COLOR_BTNSHADOW),
            win::GetSysColorBrush(win::COLOR_HIGHLIGHT), win::GetSysColorBrush(win::COLOR_BTNFACE),
            win::GetSysColorBrush(win::COLOR_BTNFACE) };
        return system;
    }
    // ColorToRGB turns system colour values into plain RGB, so they compare with the colours of
    // the last build.
    const std::array<win::COLORREF, 5> now { vcl::ColorToRGB(manager->GetFlatToolbarsColor()),
        vcl::ColorToRGB(manager->GetFlatToolbarsBorderColor()),
        vcl::ColorToRGB(manager->GetFlatToolbarsSelColor()),
        vcl::ColorToRGB(manager->GetFlatToolbarsDownedColor()),
        vcl::ColorToRGB(manager->GetFlatToolbarsDownedSelColor()) };
    // One set serves every manager: a call with colours other than the last ones deletes the five
    // brushes and makes new ones, so a handle from an earlier call is gone after such a call.
    std::array<win::HBRUSH*, 5> slots { &brushes.toolbars, &brushes.border, &brushes.sel, &brushes.downed,
        &brushes.downedSel };
    // Made again when a colour changed, or when the drawing objects were all released (a reset of
    // the window system between tests).
    const bool alive = std::all_of(
        slots.begin(), slots.end(), [](win::HBRUSH* b) { return gdi::ObjectTable::Find(*b) != nullptr; });
    if (!alive || now != colors) {
        for (size_t i = 0; i < slots.size(); ++i) {
            // Only a handle the object table still knows is deleted; the others were already
            // released.
            if (gdi::ObjectTable::Find(*slots[i]))
                win::DeleteObject(*slots[i]);
            *slots[i] = win::CreateSolidBrush(now[i]);
        }
        colors = now;
    }
    return brushes;
}

} // namespace bars
