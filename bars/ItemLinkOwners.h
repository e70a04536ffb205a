#pragma once

// What items, links and link collections ask of the classes that own or show links beyond the
// menus: the toolbar that owns a collection, the toolbar window that shows one, the sub items whose
// own links open a sub-menu, and the item controls that are real child windows (edit fields).
// Those classes implement these interfaces; the items reach them by cross-casting the owner, the
// bar window or the control they hold (a sub-menu window is never taken for a toolbar window).
//
// User-interface thread only.

#include "platform/rtl/ShortCuts.h"

#include <string>

namespace bars {

class TCustomdxBarControl;
class TdxBarItem;
class TdxBarItemControl;
class TdxBarItemLinks;
class TdxBarManager;

// A toolbar: the owner of the collection of links it shows.
class IdxBarToolbar {
public:
    // Builds the toolbar window of this toolbar that shows `links` (the window sets itself as the
    // collection's bar window).
    virtual TCustomdxBarControl* CreateToolbarControl(TdxBarManager* manager, TdxBarItemLinks* links) = 0;
    // While the toolbar's own update lock is set it does not lay itself out.
    virtual bool ToolbarLockUpdate() const = 0;

protected:
    ~IdxBarToolbar() = default;
};

// The window of a toolbar.
class IdxBarToolbarWindow {
public:
    // The toolbar stands on the left or right edge.
    virtual bool Vertical() const = 0;
    // A vertical toolbar turns its items (and shows window items as buttons).
    virtual bool RotateWhenVertical() const = 0;
    // The toolbar shows only its recent items (the personalised state).
    virtual bool ShowsRecentItemsOnly() const = 0;
    // The toolbar takes the keyboard focus for one of its window controls.
    virtual void BarGetFocus(TdxBarItemControl* control) = 0;

protected:
    ~IdxBarToolbarWindow() = default;
};

// An item whose own links open a sub-menu (sub-menu, list and container items).
class IdxBarSubItem {
public:
    virtual TdxBarItemLinks* SubItemLinks() const = 0;
    // False when `item` would open a sub-menu that holds this sub item.
    virtual bool CanContainItem(const TdxBarItem* item) const = 0;
    // The sub item's links are design-time links (streamed with the form).
    virtual bool HasDesignTimeLinks() const = 0;
    // Runs the click of the item of one of its links whose shortcut this is.
    virtual bool SubItemIsShortCut(rtl::TShortCut shortCut) = 0;
    // Container items rebuild their generated links when their collection changes.
    virtual void ItemLinksChanged() { }

protected:
    ~IdxBarSubItem() = default;
};

// An item control that is a real child window (the edit field of window items).
class IdxBarWindowControl {
public:
    virtual std::string WindowText() const = 0;
    virtual void SetWindowText(const std::string& text) = 0;
    // The control's window holds the keyboard focus.
    virtual bool WindowFocused() const = 0;

protected:
    ~IdxBarWindowControl() = default;
};

// The cross-casts, null when the object is not one: the toolbar owning the collection, the
// toolbar window, the sub item, the window control.
IdxBarToolbar* ToolbarOf(const TdxBarItemLinks* links);
IdxBarToolbarWindow* ToolbarWindowOf(const TCustomdxBarControl* bar);
IdxBarSubItem* AsSubItem(const TdxBarItem* item);
IdxBarWindowControl* AsWindowControl(const TdxBarItemControl* control);

// The bar window is a toolbar window standing vertically (and, for IsVertical, turning its items).
bool IsVerticalToolbar(const TCustomdxBarControl* bar);
bool IsVertical(const TCustomdxBarControl* bar);

} // namespace bars
