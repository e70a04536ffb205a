#include "bars/dxBarItemLinks.h"

#include "bars/ItemLinkOwners.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/rtl/Arith.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <climits>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarItemLinks)

namespace {

int IndexIn(const std::vector<TdxBarItemLink*>& list, const TdxBarItemLink* link)
{
    auto it = std::find(list.begin(), list.end(), link);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

TdxBarItemLinks::TdxBarItemLinks(TdxBarManager* manager)
    : vcl::TCollection(TdxBarItemLink::StaticClass())
    , barManager_(manager)
{
}

TdxBarItemLinks::~TdxBarItemLinks()
{
    // The window goes first: it shows these links. A menu window may be inside one of its own
    // messages (a click handler freeing the menu); it detaches now and frees itself once that
    // message has been handled.
    if (barControl_ && !barControl_->ComponentState().Contains(vcl::csDestroying)) {
        if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(barControl_))
            menu->Hide();
        else
            vcl::Free(barControl_);
    }
    barControl_ = nullptr;
    // The links go next, while the lists they leave still exist.
    Clear();
}

vcl::TPersistent* TdxBarItemLinks::GetOwner() const
{
    if (auto* p = dynamic_cast<vcl::TPersistent*>(owner_))
        return p;
    return barManager_;
}

TdxBarItemLink* TdxBarItemLinks::Add()
{
    return static_cast<TdxBarItemLink*>(vcl::TCollection::Add());
}

TdxBarItemLink* TdxBarItemLinks::Items(int index) const
{
    return ItemAs<TdxBarItemLink>(index);
}

TdxBarItemLink* TdxBarItemLinks::CompleteLinkAt(int index) const
{
    // A link joins the collection while it is still being built and the recent list once it is
    // whole; only whole links are looked at as links.
    const vcl::TCollectionItem* item = vcl::TCollection::Items(index);
    for (TdxBarItemLink* link : recent_)
        if (static_cast<const vcl::TCollectionItem*>(link) == item)
            return link;
    return nullptr;
}

int TdxBarItemLinks::IndexOf(const TdxBarItemLink* link) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i) == link)
            return i;
    return -1;
}

int TdxBarItemLinks::AvailableIndexOf(const TdxBarItemLink* link) const
{
    return IndexIn(available_, link);
}

int TdxBarItemLinks::CanVisibleIndexOf(const TdxBarItemLink* link) const
{
    return IndexIn(canVisible_, link);
}

int TdxBarItemLinks::VisibleIndexOf(const TdxBarItemLink* link) const
{
    return IndexIn(visible_, link);
}

int TdxBarItemLinks::RecentIndexOf(const TdxBarItemLink* link) const
{
    return IndexIn(recent_, link);
}

void TdxBarItemLinks::AddToRecentList(TdxBarItemLink* link)
{
    if (RecentIndexOf(link) < 0)
        recent_.push_back(link);
}

void TdxBarItemLinks::RemoveFromRecentList(TdxBarItemLink* link)
{
    std::erase(recent_, link);
    std::erase(available_, link);
    std::erase(canVisible_, link);
    std::erase(visible_, link);
}

void TdxBarItemLinks::MoveInRecentList(TdxBarItemLink* link, int index)
{
    const int from = RecentIndexOf(link);
    if (from < 0)
        return;
    recent_.erase(recent_.begin() + from);
    index = std::clamp(index, 0, static_cast<int>(recent_.size()));
    recent_.insert(recent_.begin() + index, link);
}

namespace {

bool IsOwnPopupClass(const rtl::TObject* owner)
{
    // The framework's own popups (the toolbars list and the customizing popup) build their links
    // on the fly; nothing of theirs is a design-time link.
    if (!owner)
        return false;
    const std::string name = owner->ClassName();
    return name == "TdxBarToolbarsPopup" || name == "TdxBarCustomizingPopup";
}

} // namespace

bool TdxBarItemLinks::IsDesignTimeLinks() const
{
    if (IsOwnPopupClass(owner_))
        return false;
    if (IdxBarSubItem* sub = AsSubItem(dynamic_cast<TdxBarItem*>(owner_)))
        return sub->HasDesignTimeLinks();
    return true;
}

void TdxBarItemLinks::Update(vcl::TCollectionItem* item)
{
    if (auto* c = dynamic_cast<vcl::TComponent*>(owner_);
        c && c->ComponentState().Contains(vcl::csDestroying))
        return;
    // A popup menu's links report through their menu, the others through the manager; both end
    // in the manager's designer notification.
    if (IsDesignTimeLinks() && barManager_)
        barManager_->DesignerModified();
    vcl::TCollection::Update(item);
    RefreshVisibilityLists();
    if (IdxBarSubItem* sub = AsSubItem(dynamic_cast<TdxBarItem*>(owner_)))
        sub->ItemLinksChanged();
    if (OnChange)
        OnChange(this);
}

void TdxBarItemLinks::Assign(const rtl::TPersistent* source)
{
    // The system menu of an MDI child stays the first entry of a main menu whatever is assigned.
    TdxBarItem* systemMenu = nullptr;
    if (Count() > 0 && Items(0)->Item() && Items(0)->Item()->ClassName() == "TSystemMenuSubItem")
        systemMenu = Items(0)->Item();
    assigning_ = true;
    {
        rtl::ScopeExit clearAssigning([&] { assigning_ = false; });
        vcl::TCollection::Assign(source);
    }
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetVisible(Items(i)->LoadedVisible());
    if (systemMenu) {
        TdxBarItemLink* link = Add();
        link->SetItem(systemMenu);
        link->SetIndex(0);
    }
}

// Visibility lists.

void TdxBarItemLinks::RefreshVisibilityLists()
{
    available_.clear();
    canVisible_.clear();
    visible_.clear();
    const bool designing = barManager_ && barManager_->IsDesigning();
    for (int i = 0; i < Count(); ++i) {
        TdxBarItemLink* link = CompleteLinkAt(i);
        if (!link || !link->Item())
            continue;
        if (!designing && !link->Item()->GetActuallyVisible())
            continue;
        available_.push_back(link);
        if (designing || link->Visible()) {
            canVisible_.push_back(link);
            if (designing || recentItemCount_ == -1)
                visible_.push_back(link);
        }
    }
    if (!designing && recentItemCount_ >= 1) {
        for (TdxBarItemLink* link : recent_) {
            if (static_cast<int>(visible_.size()) >= recentItemCount_)
                break;
            if (CanVisibleIndexOf(link) >= 0)
                visible_.push_back(link);
        }
        std::sort(visible_.begin(), visible_.end(), [this](TdxBarItemLink* a, TdxBarItemLink* b) {
            return CanVisibleIndexOf(a) < CanVisibleIndexOf(b);
        });
    }
}

bool TdxBarItemLinks::CanUseRecentItems() const
{
    if (barManager_ && !barManager_->CanShowRecentItems())
        return false;
    // A sub-menu follows the toolbar or popup menu it was opened from. Bar windows form a short
    // chain; the bound only guards against a chain that loops.
    const TdxBarItemLinks* links = this;
    for (int depth = 0; depth < 64; ++depth) {
        if (ToolbarOf(links) || dynamic_cast<TdxBarPopupMenu*>(links->owner_))
            break;
        TCustomdxBarControl* bar = links->barControl_;
        TCustomdxBarControl* parent = bar ? bar->ParentBar() : nullptr;
        if (!parent || !parent->ItemLinks())
            break;
        links = parent->ItemLinks();
    }
    return links->useRecentItems_;
}

void TdxBarItemLinks::SetRecentItemCount(int n)
{
    previousRecentItemCount_ = recentItemCount_;
    recentItemCount_ = CanUseRecentItems() ? n : -1;
    RefreshVisibilityLists();
}

void TdxBarItemLinks::RestoreRecentItemCount()
{
    recentItemCount_ = previousRecentItemCount_;
    RefreshVisibilityLists();
}

int TdxBarItemLinks::GetMostRecentItemCount() const
{
    if (!CanUseRecentItems())
        return -1;
    int lowest = INT_MAX, highest = 0;
    for (TdxBarItemLink* link : canVisible_) {
        lowest = std::min(lowest, link->UseCount());
        highest = std::max(highest, link->UseCount());
    }
    const int percents = barManager_ ? barManager_->MostRecentItemsPercents() : 95;
    const int threshold = lowest + rtl::MulDiv(highest - lowest, 100 - percents, 100);
    int count = 0;
    for (int i = std::min(CanVisibleItemCount(), RecentCount()) - 1; i >= 0; --i) {
        TdxBarItemLink* link = recent_[static_cast<size_t>(i)];
        if (link->UseCount() >= threshold && IndexOf(link) >= 0) {
            count = i + 1;
            break;
        }
    }
    return count == CanVisibleItemCount() ? -1 : count;
}

void TdxBarItemLinks::Loaded(bool applyVisible)
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Item())
            Items(i)->CheckMostRecentlyUsed();
    if (applyVisible)
        for (int i = Count() - 1; i >= 0; --i)
            Items(i)->SetVisible(Items(i)->LoadedVisible());
    for (int place = 0; place < Count(); ++place)
        for (int i = 0; i < Count(); ++i) {
            TdxBarItemLink* link = Items(i);
            if (link->LoadedRecentIndex() != place)
                continue;
            link->SetUseCount(link->LoadedUseCount());
            link->SetRecentIndex(place);
            link->SetLoadedRecentIndex(-1);
        }
    // A window already showing the collection builds the controls of what is visible now.
    if (barControl_) {
        for (int i = 0; i < VisibleItemCount(); ++i)
            VisibleItems(i)->CreateControl();
        barControl_->RepaintBar();
    }
}

void TdxBarItemLinks::CheckVisibleIntegrity()
{
    if (recent_.empty())
        return;
    size_t k = 0;
    while (k < recent_.size() && CanVisibleIndexOf(recent_[k]) >= 0)
        ++k;
    for (size_t i = k + 1; i < recent_.size(); ++i) {
        if (CanVisibleIndexOf(recent_[i]) < 0)
            continue;
        TdxBarItemLink* link = recent_[i];
        recent_.erase(recent_.begin() + static_cast<long>(i));
        recent_.insert(recent_.begin() + static_cast<long>(k), link);
        ++k;
    }
}

void TdxBarItemLinks::AssignUsageData(const TdxBarItemLinks* source)
{
    for (int i = 0; i < std::min(Count(), source->Count()); ++i)
        Items(i)->SetMostRecentlyUsedDirect(source->Items(i)->MostRecentlyUsed());
    Loaded(false);
    CheckVisibleIntegrity();
}

// Navigation.

int TdxBarItemLinks::GetRealVisibleItemCount() const
{
    if (!ToolbarOf(this) || !barControl_)
        return VisibleItemCount();
    // The entries before the toolbar's more-buttons mark: those laid out wholly inside the window.
    const win::RECT client = barControl_->ClientRect();
    int n = 0;
    for (TdxBarItemLink* link : visible_) {
        const win::RECT& r = link->ItemRect();
        const bool empty = r.right <= r.left || r.bottom <= r.top;
        if (empty || r.left < client.left || r.top < client.top || r.right > client.right
            || r.bottom > client.bottom)
            break;
        ++n;
    }
    return n;
}

namespace {

bool Selectable(const TdxBarItemLink* link)
{
    return link->Control() && link->Control()->CanSelect();
}

} // namespace

TdxBarItemLink* TdxBarItemLinks::First() const
{
    const int n = GetRealVisibleItemCount();
    for (int i = 0; i < n; ++i)
        if (Selectable(visible_[static_cast<size_t>(i)]))
            return visible_[static_cast<size_t>(i)];
    return nullptr;
}

TdxBarItemLink* TdxBarItemLinks::Last() const
{
    for (int i = GetRealVisibleItemCount() - 1; i >= 0; --i)
        if (Selectable(visible_[static_cast<size_t>(i)]))
            return visible_[static_cast<size_t>(i)];
    return nullptr;
}

TdxBarItemLink* TdxBarItemLinks::Next(TdxBarItemLink* link) const
{
    if (!link)
        return First();
    const int n = GetRealVisibleItemCount();
    const int start = VisibleIndexOf(link);
    if (n == 0)
        return nullptr;
    for (int step = 1; step <= n; ++step) {
        TdxBarItemLink* candidate = visible_[static_cast<size_t>(((start + step) % n + n) % n)];
        if (Selectable(candidate))
            return candidate;
    }
    return nullptr;
}

TdxBarItemLink* TdxBarItemLinks::Prev(TdxBarItemLink* link) const
{
    if (!link)
        return Last();
    const int n = GetRealVisibleItemCount();
    const int start = VisibleIndexOf(link) < 0 ? 0 : VisibleIndexOf(link);
    if (n == 0)
        return nullptr;
    for (int step = 1; step <= n; ++step) {
        TdxBarItemLink* candidate = visible_[static_cast<size_t>(((start - step) % n + n) % n)];
        if (Selectable(candidate))
            return candidate;
    }
    return nullptr;
}

TCustomdxBarControl* TdxBarItemLinks::CreateBarControl()
{
    if (IdxBarToolbar* toolbar = ToolbarOf(this))
        return toolbar->CreateToolbarControl(barManager_, this);
    // Sub items and popup menus show their links in a sub-menu window.
    return vcl::Create<TdxBarSubMenuControl>(this);
}

void TdxBarItemLinks::EmptyItemRects()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetItemRect({});
}

void TdxBarItemLinks::InitiateActions()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->InitiateAction();
}

bool TdxBarItemLinks::HasItem(const TdxBarItem* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HasItem(item))
            return true;
    return false;
}

bool TdxBarItemLinks::IsShortCut(rtl::TShortCut shortCut)
{
    if (shortCut == 0)
        return false;
    // Action-driven items take their current state first.
    InitiateActions();
    // A click may change the lists; walk a copy.
    const std::vector<TdxBarItemLink*> links = available_;
    vcl::TWeakLink<TdxBarItemLinks> self(this);
    for (TdxBarItemLink* link : links) {
        // An earlier answer's menu may have changed or freed links of this collection.
        if (!self || AvailableIndexOf(link) < 0)
            return false;
        TdxBarItem* item = link->Item();
        if (!item || !item->Enabled())
            continue;
        if (IdxBarSubItem* sub = AsSubItem(item)) {
            if (sub->SubItemIsShortCut(shortCut))
                return true;
            continue;
        }
        if (!item->CanClicked())
            continue;
        if (item->ShortCut() == shortCut) {
            item->Click();
            return true;
        }
        auto* button = dynamic_cast<TdxBarButton*>(item);
        if (button && button->ButtonStyle() == bsDropDown && button->DropDownMenu()
            && button->DropDownMenu()->IsShortCut(shortCut))
            return true;
    }
    return false;
}

TdxBarItemLink* TdxBarItemLinks::FindItemWithAccel(
    win::WORD key, vcl::TShiftState shift, TdxBarItemLink* current) const
{
    shift.Exclude(vcl::ssAlt);
    auto matches = [key, shift](TdxBarItemLink* link) {
        return link->Item()->HasAccel(link) && link->IsAccel(key, shift);
    };
    if (ToolbarWindowOf(barControl_)) {
        // Only the selectable entries that fit on the toolbar, wrapping, from after the current one.
        if (!barControl_->HandleAllocated() || !win::IsWindowVisible(barControl_->WindowHandle()))
            return nullptr;
        // Without a current entry the first one found plays its part; it is tested first, so
        // the search stops when it comes round again. A current entry is tested last.
        TdxBarItemLink* first = nullptr;
        TdxBarItemLink* link = current;
        for (int step = 0; step <= VisibleItemCount(); ++step) {
            link = Next(link);
            if (!link)
                return nullptr;
            if (!current) {
                if (!first)
                    first = link;
                else if (link == first)
                    return nullptr;
            }
            if (matches(link))
                return link;
            if (link == current)
                return nullptr;
        }
        return nullptr;
    }
    if (canVisible_.empty())
        return nullptr;
    const int n = CanVisibleItemCount();
    // Without a current link the search starts before the first, so the first match comes first.
    int start = current ? CanVisibleIndexOf(current) : n - 1;
    if (start < 0)
        start = n - 1;
    for (int step = 1; step <= n; ++step) {
        TdxBarItemLink* link = canVisible_[static_cast<size_t>((start + step) % n)];
        if (matches(link))
            return link;
    }
    return nullptr;
}

} // namespace bars
