#pragma once

// What the painters ask of bar windows and combo items beyond what their classes answer today. The windows
// implement these classes next to TCustomdxBarControl; every answer has a default that describes the plainest
// window (a menu without side bar, scroll arrows, expand mark or detach caption; a floating toolbar without
// mark, close button or grip), so a window answers only what it has. Painters reach them through the
// ...SiteOf functions of BarPainterAccess.h, which answer the defaults for a window that implements nothing.
//
// User-interface thread only, inside painting and layout.

#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Graphics.h"

#include <string>

namespace vcl {
class TBitmap;
class TFont;
} // namespace vcl

namespace bars {

class TCustomdxBarControl;
class TdxBarItemControl;

// Every bar window: whether a background bitmap shows through its entries, and the font of its
// edit and combo entries.
class TdxBarWindowPainterSite {
public:
    virtual ~TdxBarWindowPainterSite() = default;

    virtual bool IsTransparent() const { return false; }
    // A window the framework opened for its own menus (quick customizing), not one of the user's.
    virtual bool IsInternal() const { return false; }
    // Null while the window has no font of its own for edits: the DC keeps its font.
    virtual win::HFONT EditFontHandle() const { return {}; }
};

// A combo item: the strings of its list and its current text.
class TdxBarComboPainterSite {
public:
    virtual ~TdxBarComboPainterSite() = default;

    // Empty for an index outside the list.
    virtual std::string ItemText(int index) const = 0;
    virtual std::string Text() const = 0;
};

class TdxBarSubMenuPainterSite {
public:
    virtual ~TdxBarSubMenuPainterSite() = default;

    // Width of the side bar strip at the menu's left.
    virtual int GetBarSize() const { return 0; }
    // The picture tiled behind the entries, or null.
    virtual vcl::TBitmap* BackgroundBitmap() const { return nullptr; }
    virtual bool Detachable() const { return false; }
    virtual int GetDetachCaptionSize() const { return 0; }
    virtual win::RECT DetachCaptionRect() const { return {}; }
    virtual bool DetachCaptionSelected() const { return false; }
    // The expand mark of a personalised menu.
    virtual bool MarkExists() const { return false; }
    virtual TdxBarMarkState MarkState() const { return msNone; }
    virtual int MarkHeight() const { return 0; }
    virtual int MarkArrowSize() const { return 0; }
    virtual win::HBRUSH NonRecentBrush() const { return {}; }
    // The entry being painted is a non-recent one of an expanded personalised menu.
    virtual bool PaintingNonRecent() const { return false; }
    // Scrolling: the arrows, the first shown row and the rectangle of a shown row's control.
    virtual bool UpArrowExists() const { return false; }
    virtual bool DownArrowExists() const { return false; }
    virtual int TopIndex() const { return 0; }
    virtual TdxBarItemControl* VisibleControl(int index) const;
    virtual win::RECT ItemRectEx(TdxBarItemControl* control) const;
    // The part of the border that touches the element the menu dropped from (client
    // coordinates), painted in that element's colour so the two look joined; empty when none.
    virtual win::RECT OwnerLinkBounds() const { return {}; }
};

class TdxBarToolbarPainterSite {
public:
    virtual ~TdxBarToolbarPainterSite() = default;

    virtual TdxBarDockingStyle DockingStyle() const { return dsNone; }
    virtual bool IsVertical() const { return false; }
    virtual bool IsMainMenu() const { return false; }
    virtual bool IsStatusBar() const { return false; }
    // The bar's BorderStyle is bbsNone.
    virtual bool Borderless() const { return false; }
    virtual bool CanClose() const { return false; }
    virtual bool CanMoving() const { return false; }
    // The mark (more buttons, quick customizing) and the items it stands for.
    virtual bool MarkExists() const { return false; }
    virtual bool HasHiddenItems() const { return false; }
    virtual TdxBarMarkState MarkState() const { return msNone; }
    virtual TdxBarMarkState CloseButtonState() const { return msNone; }
    // The popup the pressed mark opened, drawn joined to the mark.
    virtual TCustomdxBarControl* MarkPopup() const { return nullptr; }
    virtual bool MDIButtonEnabled(TdxBarMDIButton) const { return true; }
    // A floating bar's caption: its rectangle, the mark's rectangle in it, text, colours, font.
    virtual win::RECT CaptionRect() const { return {}; }
    virtual win::RECT MarkNCRect() const { return {}; }
    virtual std::string Caption() const { return {}; }
    virtual vcl::TFont* CaptionFont() const { return nullptr; }
    virtual win::COLORREF GetCaptionBkColor() const;
    virtual win::COLORREF GetCaptionColor() const;
    // The close button in window coordinates (empty when the site has none); the caption text
    // stops short of it.
    virtual win::RECT CloseButtonRectNC() const { return {}; }
    // Paints the close button and the mark into a DC of the whole window.
    virtual void DrawCloseButton(win::HDC) const { }
    virtual void DrawMark(win::HDC) const { }
    // The bar's place in its dock site and the dock's background fill (tiles aligned to origin).
    virtual win::POINT PositionInDock() const { return {}; }
    virtual void DockFillBackground(
        win::HDC dc, const win::RECT& r, const win::RECT& origin, win::HBRUSH brush, vcl::TColor color) const;
    // A status bar's picture of its whole themed background, kept until ResetBackground; null
    // for a window that keeps none.
    virtual vcl::TBitmap* StatusBackgroundCache() const { return nullptr; }
};

} // namespace bars
