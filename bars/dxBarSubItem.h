#pragma once

// A sub-menu item: an item that opens a sub-menu window of its own item links instead of running a
// command. Its control (TdxBarSubItemControl) opens the sub-menu on a click, on Right in a menu and
// after a hover delay; OnPopup fires before the sub-menu opens and OnCloseUp after it closed.
//
// User-interface thread only. Freeing the item closes a sub-menu it has open.

#include "bars/ItemLinkOwners.h"
#include "bars/dxBarItem.h"
#include "platform/classes/Events.h"
#include "platform/classes/PropInfo.h"
#include "platform/classes/WeakLink.h"

#include <functional>
#include <memory>

namespace vcl {
class TCanvas;
}

namespace bars {

class TdxBarItemLinks;

using TdxBarPaintSubMenuBarEvent = std::function<void(rtl::TObject*, vcl::TCanvas*, const win::RECT&)>;

class TCustomdxBarSubItem : public TdxBarItem, public IdxBarSubItem {
    VCL_DECLARE_CLASS(TCustomdxBarSubItem, TdxBarItem)
    explicit TCustomdxBarSubItem(vcl::TComponent* owner);
    ~TCustomdxBarSubItem() override;
    static void Publish(vcl::TPublisher<TCustomdxBarSubItem>& p);

    // The side strip of the sub-menu, in pixels; negative values become 0.
    int BarSize() const { return barSize_; }
    void SetBarSize(int v) { barSize_ = v < 0 ? 0 : v; }
    TdxBarItemLinks* ItemLinks() const { return itemLinks_.get(); }
    void SetItemLinks(TdxBarItemLinks* links);
    // The sub-menu can be torn off as a toolbar.
    bool Detachable() const { return detachable_; }
    void SetDetachable(bool v) { detachable_ = v; }
    // The index of the toolbar the torn-off sub-menu becomes, -1 for none; an index that names
    // no toolbar of the manager stores -1. The toolbar itself is kept: it keeps its place when
    // others are inserted before it, and reads as none once freed.
    int DetachingBar() const;
    void SetDetachingBar(int v);
    TdxBar* GetDetachingBar() const { return detachingBar_.Get(); }
    // The caption shows on toolbars.
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool v);

    // A sub-menu item runs no command of its own; its click opens the sub-menu.
    bool CanClicked() const override { return false; }
    // Runs the first enabled entry with this shortcut.
    bool IsShortCut(rtl::TShortCut shortCut);

    // What the links ask of a sub item.
    TdxBarItemLinks* SubItemLinks() const override { return ItemLinks(); }
    // No sub-menu may hold itself one level down: not this item, not a sub item whose links hold
    // it, not a button whose drop-down menu holds it.
    bool CanContainItem(const TdxBarItem* item) const override;
    bool HasDesignTimeLinks() const override { return true; }
    bool SubItemIsShortCut(rtl::TShortCut shortCut) override { return IsShortCut(shortCut); }

    // Opens the sub-menu from a toolbar as the keyboard does: the first link shown on a toolbar
    // window takes that toolbar's focus and opens; nothing happens without such a link.
    void DropDown();

    virtual void DoPaintBar(vcl::TCanvas* canvas, const win::RECT& r);
    virtual void DoPopup();
    virtual void DoCloseUp();
    virtual void DoDetaching();
    void Loaded() override;
    // A sub item moved to another manager takes its links with it.
    void BarManagerChanged() override;

    vcl::TNotifyEvent OnPopup, OnCloseUp, OnDetaching;
    TdxBarPaintSubMenuBarEvent OnPaintBar;

private:
    int barSize_ = 0;
    bool detachable_ = false;
    vcl::TWeakLink<TdxBar> detachingBar_;
    // An index read from a form resource, resolved once the whole form has loaded.
    int loadingDetachingBar_ = -1;
    bool showCaption_ = true;
    std::unique_ptr<TdxBarItemLinks> itemLinks_;
};

class TdxBarSubItem : public TCustomdxBarSubItem {
    VCL_DECLARE_CLASS(TdxBarSubItem, TCustomdxBarSubItem)
    explicit TdxBarSubItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarSubItem>& p);

    bool AllowCustomizing() const { return allowCustomizing_; }
    void SetAllowCustomizing(bool v) { allowCustomizing_ = v; }
    // Set on the sub items the framework's own menus build for themselves: their links are filled
    // anew each time the menu opens, which is no change to the user's design.
    bool Internal() const { return internal_; }
    void SetInternal(bool v) { internal_ = v; }
    bool HasDesignTimeLinks() const override { return !internal_; }

private:
    bool allowCustomizing_ = true;
    bool internal_ = false;
};

} // namespace bars
