#pragma once

// The ordered links a toolbar, a sub item or a popup menu shows, with the lists every bar window
// works from: the available links (items that exist for the user), the can-visible links (also not
// hidden by the user) and the visible links (also among the recent entries while a personalised
// menu shows only those), and the recent list that ranks all links by use. It decides how many
// entries a personalised menu shows, walks the selectable links, finds the link of an accelerator
// and runs shortcuts. User-interface thread only.
//
// Freeing the collection frees its bar window (a menu window inside one of its own messages goes
// once that message has been handled). IsShortCut runs a click handler, which may free this
// collection: the answer is then true and the caller must not touch the collection again.

#include "platform/rtl/ShortCuts.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Events.h"
#include "platform/base/Types.h"

#include <functional>
#include <vector>

namespace bars {

class TCustomdxBarControl;
class TdxBarItem;
class TdxBarItemLink;
class TdxBarManager;

class TdxBarItemLinks : public vcl::TCollection {
    VCL_DECLARE_CLASS(TdxBarItemLinks, vcl::TCollection)

    explicit TdxBarItemLinks(TdxBarManager* manager);
    ~TdxBarItemLinks() override;
    void Assign(const rtl::TPersistent* source) override;
    vcl::TPersistent* GetOwner() const override;

    TdxBarManager* BarManager() const { return barManager_; }
    // A popup menu moved to another manager takes its links with it.
    void SetBarManager(TdxBarManager* manager) { barManager_ = manager; }
    rtl::TObject* Owner() const { return owner_; }
    void SetOwner(rtl::TObject* owner) { owner_ = owner; }
    TCustomdxBarControl* BarControl() const { return barControl_; }
    void SetBarControl(TCustomdxBarControl* control) { barControl_ = control; }
    bool Assigning() const { return assigning_; }

    TdxBarItemLink* Add();
    TdxBarItemLink* Items(int index) const;
    int IndexOf(const TdxBarItemLink* link) const;

    int AvailableItemCount() const { return static_cast<int>(available_.size()); }
    int CanVisibleItemCount() const { return static_cast<int>(canVisible_.size()); }
    int VisibleItemCount() const { return static_cast<int>(visible_.size()); }
    TdxBarItemLink* AvailableItems(int i) const { return available_.at(static_cast<size_t>(i)); }
    TdxBarItemLink* CanVisibleItems(int i) const { return canVisible_.at(static_cast<size_t>(i)); }
    TdxBarItemLink* VisibleItems(int i) const { return visible_.at(static_cast<size_t>(i)); }
    int AvailableIndexOf(const TdxBarItemLink* link) const;
    int CanVisibleIndexOf(const TdxBarItemLink* link) const;
    int VisibleIndexOf(const TdxBarItemLink* link) const;

    // Recent list: every link in recent-use order, index 0 the most recent.
    int RecentCount() const { return static_cast<int>(recent_.size()); }
    TdxBarItemLink* RecentItems(int i) const { return recent_.at(static_cast<size_t>(i)); }
    int RecentIndexOf(const TdxBarItemLink* link) const;
    void MoveInRecentList(TdxBarItemLink* link, int index);
    void AddToRecentList(TdxBarItemLink* link);
    void RemoveFromRecentList(TdxBarItemLink* link);

    bool UseRecentItems() const { return useRecentItems_; }
    void SetUseRecentItems(bool v) { useRecentItems_ = v; }
    int RecentItemCount() const { return recentItemCount_; }
    void SetRecentItemCount(int n);
    void RestoreRecentItemCount();
    bool CanUseRecentItems() const;
    // How many entries a personalised menu shows before it is expanded; -1 for all.
    int GetMostRecentItemCount() const;

    void RefreshVisibilityLists();
    // Applies what streaming and stored layouts gave the links.
    void Loaded(bool applyVisible);
    void CheckVisibleIntegrity();
    void AssignUsageData(const TdxBarItemLinks* source);

    int GetRealVisibleItemCount() const;
    TdxBarItemLink* First() const;
    TdxBarItemLink* Last() const;
    TdxBarItemLink* Next(TdxBarItemLink* link) const;
    TdxBarItemLink* Prev(TdxBarItemLink* link) const;
    void EmptyItemRects();
    void InitiateActions();
    bool HasItem(const TdxBarItem* item) const;
    // Runs the click of the first enabled item whose shortcut this is.
    bool IsShortCut(rtl::TShortCut shortCut);
    // The next link after `current` whose accelerator Key with Shift is.
    TdxBarItemLink* FindItemWithAccel(win::WORD key, vcl::TShiftState shift, TdxBarItemLink* current) const;

    // Builds the bar window that shows the collection: the toolbar's window for a toolbar's
    // links, else a sub-menu window.
    TCustomdxBarControl* CreateBarControl();
    // False for the links of the framework's own popups, a sub item's answer for its links, else
    // true.
    bool IsDesignTimeLinks() const;

    std::function<void(TdxBarItemLinks*)> OnChange;

protected:
    void Update(vcl::TCollectionItem* item) override;

private:
    TdxBarItemLink* CompleteLinkAt(int index) const;

    TdxBarManager* barManager_;
    rtl::TObject* owner_ = nullptr;
    TCustomdxBarControl* barControl_ = nullptr;
    bool assigning_ = false;
    std::vector<TdxBarItemLink*> available_, canVisible_, visible_, recent_;
    int previousRecentItemCount_ = -1;
    int recentItemCount_ = -1;
    bool useRecentItems_ = true;
};

} // namespace bars
