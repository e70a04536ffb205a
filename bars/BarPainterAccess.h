#pragma once

// What the painters read from the item control they draw and from its bar window, in one place:
// the control's state and image, its window's measures, the brushes the window paints an entry
// with, and the window's background fill. Painters call these instead of reaching into the
// windows, so the windows can grow their brushes and non-recent runs without the painters
// changing. Sub-menu and toolbar windows answer their own questions through the sites of
// BarPainterSites.h.
//
// User-interface thread only, inside painting and layout. No function here creates a GDI object
// that the caller must delete.

#include "bars/BarPainterSites.h"
#include "bars/dxBarPainter.h"

#include <string>

namespace vcl {
class TBitmap;
class TCustomImageList;
} // namespace vcl

namespace bars {

class TCustomdxBarControl;
class TdxBarItem;
class TdxBarItemControl;
class TdxBarManager;
class TdxBarSubMenuControl;

// The bar window's sites; a window that implements none answers the defaults.
const TdxBarSubMenuPainterSite& SubMenuSiteOf(const TCustomdxBarControl* bar);
const TdxBarToolbarPainterSite& ToolbarSiteOf(const TCustomdxBarControl* bar);
const TdxBarWindowPainterSite& WindowSiteOf(const TCustomdxBarControl* bar);
// The text a combo item shows at index (its current text for -1); an edit item shows its text.
std::string ComboTextOf(const TdxBarItem* item, int index);
// The painter that measures and draws the window (the base painter without a window).
TdxBarPainterClass PainterOf(const TCustomdxBarControl* bar);

TCustomdxBarControl* BarWindowOf(const TdxBarItemControl* control);
TdxBarManager* ManagerOf(const TdxBarItemControl* control);
TdxBarManager* ManagerOf(const TCustomdxBarControl* bar);
// The control lies in a sub-menu window.
bool IsInSubMenu(const TdxBarItemControl* control);
TdxBarSubMenuControl* SubMenuOf(const TdxBarItemControl* control);
// The window's TextSize; 0 without a window.
int TextSizeOf(const TdxBarItemControl* control);
// The window's ArrowSize: TextSize div 5, at least 4.
int ArrowSizeOf(const TdxBarItemControl* control);
bool EnabledOf(const TdxBarItemControl* control);
// The caption the link shows.
std::string CaptionOf(const TdxBarItemControl* control);
// The control lies in the hidden part of an expanded personalised menu, or starts a run of such.
bool NonRecentOf(const TdxBarItemControl* control);
bool NonRecentRunStartOf(const TdxBarItemControl* control);
// The mouse button is held on the control.
bool PressedOf(const TdxBarItemControl* control);
// The point size of the window's font (the check mark doubles from 16 points).
int FontSizeOf(const TdxBarItemControl* control);
// The pixel height of the window's canvas font (negative, as fonts give it).
int FontHeightOf(const TdxBarItemControl* control);
// The entry height of a menu without text size growth: the painter's normal item height.
int NormalItemHeightInSubMenuOf(const TdxBarItemControl* control);
// The menu the control opened and still shows, or null.
TCustomdxBarControl* OwnedBarControlOf(const TdxBarItemControl* control);

// A sub item shows its caption on a toolbar (the item's ShowCaption).
bool ShowsCaptionOf(const TdxBarItemControl* control);

// The control's image as the control answers it: its glyph, or an image of its lists.
vcl::TBitmap* GlyphOf(const TdxBarItemControl* control);
vcl::TCustomImageList* ImagesOf(const TdxBarItemControl* control, bool toolbar);
int ImageIndexOf(const TdxBarItemControl* control);
bool ImageExistsOf(const TdxBarItemControl* control);
bool ImageEnabledOf(const TdxBarItemControl* control, TdxBarPaintType paintType);

// The colour a brush paints with; a system colour pseudo-brush gives its system colour.
win::COLORREF BrushColorOf(win::HBRUSH brush);

// The brushes a bar window paints with, as its painter answers them.
win::HBRUSH ToolbarBrushOf(const TCustomdxBarControl* bar);
win::HBRUSH ToolbarSelBrushOf(const TCustomdxBarControl* bar);
win::HBRUSH ToolbarDownedBrushOf(const TCustomdxBarControl* bar);
win::HBRUSH ToolbarDownedSelBrushOf(const TCustomdxBarControl* bar);
win::HBRUSH ToolbarItemsBrushOf(const TCustomdxBarControl* bar);
win::HBRUSH BarControlOwnerBrushOf(const TCustomdxBarControl* bar);
// The brush of the entry being painted: the window's toolbar brush, prepared by the painter in
// menus (clWindow in the Flat look).
win::HBRUSH ItemBrushOf(const TdxBarItemControl* control);
// The window paints its background into r: a sub-menu through its painter, a docked toolbar with
// its dock's background, a floating one with its own.
void FillBackgroundOf(
    const TCustomdxBarControl* bar, win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color);
// The window shows a background bitmap through its entries.
bool IsTransparentBar(const TCustomdxBarControl* bar);

// The Flat brushes of the manager's colours. They are kept (and made again when the system
// colours change) so that painting an entry creates nothing; never delete them.
struct TdxBarFlatBrushes {
    win::HBRUSH toolbars; // the glyph column
    win::HBRUSH border;
    win::HBRUSH sel;
    win::HBRUSH downed;
    win::HBRUSH downedSel;
};
const TdxBarFlatBrushes& FlatBrushesOf(const TdxBarManager* manager);

} // namespace bars
