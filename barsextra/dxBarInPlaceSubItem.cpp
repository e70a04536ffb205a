/*
 * Implements an item whose child entries open right below its own row in a menu, and the control
 * that shows it. SetExpanded fires OnBeforeCollapse for each link, switches the flag, rebuilds
 * each distinct menu window showing the item with rebuilding_ raised, then fires OnAfterExpand for
 * each link. During those rebuilds AddListedItemLinks and DeleteListedItemLinks read expanded_ and
 * rebuilding_ to insert or remove the block. The control turns clicks and Left/Right in a menu
 * into toggles and reselects its row by its remembered position, because the rebuild frees the
 * control. Weak links are checked after every callback that could free the item or its links.
 */
#include "barsextra/dxBarInPlaceSubItem.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Canvas.h"

#include <algorithm>
#include <vector>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarInPlaceSubItem)

namespace {

// Factory stored in kInPlaceSubItemControl; it makes a new control for the given link.
TdxBarItemControl* CreateInPlaceSubItemControl(TdxBarItemLink* link)
{
    return new TdxBarInPlaceSubItemControl(link);
}

// Class info returned by StaticControlClass, pairing the control's class name with its factory.
const TdxBarItemControlClassInfo kInPlaceSubItemControl { "TdxBarInPlaceSubItemControl",
    &CreateInPlaceSubItemControl };

} // namespace

// ---------------------------------------------------------------- TdxBarInPlaceSubItem

TdxBarInPlaceSubItem::TdxBarInPlaceSubItem(vcl::TComponent* owner)
    : TdxBarContainerItem(owner)
{
}

void TdxBarInPlaceSubItem::Publish(vcl::TPublisher<TdxBarInPlaceSubItem>& p)
{
    using I = TdxBarInPlaceSubItem;
    p.Property("Expanded", &I::Expanded, &I::SetExpanded).Default(false);
    p.Property("KeepBeginGroupWhileExpanded", &I::KeepBeginGroupWhileExpanded, &I::SetKeepBeginGroupWhileExpanded)
        .Default(false);
    // The events are plain std::function fields, so they are published through lambdas that copy
    // them out and move them in.
    p.Event(
        "OnAfterExpand", [](const I& i) { return i.OnAfterExpand; },
        [](I& i, TdxBarInPlaceSubItemEvent e) { i.OnAfterExpand = std::move(e); });
    p.Event(
        "OnBeforeCollapse", [](const I& i) { return i.OnBeforeCollapse; },
        [](I& i, TdxBarInPlaceSubItemEvent e) { i.OnBeforeCollapse = std::move(e); });
}

void TdxBarInPlaceSubItem::SetExpanded(bool v)
{
    // The same value changes nothing: no events fire and no menu is rebuilt.
    if (v == expanded_)
        return;
    const vcl::TWeakLink<TdxBarInPlaceSubItem> self(this);
    // Snapshots the links as weak links before running any step, because a handler may add, remove
    // or free links; the walk stops once the item itself is gone.
    auto eachLink = [&](void (TdxBarInPlaceSubItem::*step)(TdxBarItemLink*)) {
        std::vector<vcl::TWeakLink<TdxBarItemLink>> links;
        for (int i = 0; i < GetLinkCount(); ++i)
            links.emplace_back(GetLinks(i));
        for (const auto& link : links)
            if (self && link)
                (this->*step)(link.Get());
    };
    // Collapse handlers run before the flag drops, while the block is still shown in the menus.
    if (!v)
        eachLink(&TdxBarInPlaceSubItem::DoBeforeCollapse);
    if (!self)
        return;
    expanded_ = v;
    // While loading, no menu window is rebuilt.
    if (!GetIsLoading()) {
        // Windows are kept by handle and each is kept once, so two links in the same menu lead to
        // one rebuild.
        std::vector<TBarControlHandle> windows;
        for (int i = 0; i < GetLinkCount(); ++i)
            if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(GetLinks(i)->BarControl()))
                if (std::find(windows.begin(), windows.end(), menu->BarHandle()) == windows.end())
                    windows.push_back(menu->BarHandle());
        // A failing rebuild must not leave the flag up: every later menu would keep its entries.
        rebuilding_ = true;
        const rtl::ScopeExit lower([&] {
            if (self)
                rebuilding_ = false;
        });
        // Each handle is looked up again instead of keeping control pointers, since a rebuild
        // frees controls.
        for (TBarControlHandle handle : windows)
            if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(BarControlOf(handle)))
                menu->Rebuild();
    }
    // Expand handlers run only after the rebuild, so the block is already in the menus when they
    // see it.
    if (self && v)
        eachLink(&TdxBarInPlaceSubItem::DoAfterExpand);
}

void TdxBarInPlaceSubItem::AddListedItemLinks(
    TdxBarItemLinks* links, int index, TdxBarItemLink* standFor, bool firstTime)
{
    // A collapsed item lists nothing, so its menu shows only the row itself.
    if (expanded_)
        TdxBarContainerItem::AddListedItemLinks(links, index, standFor, firstTime);
}

void TdxBarInPlaceSubItem::DeleteListedItemLinks(TdxBarItemLinks* links, int index)
{
    // Outside a rebuild (the menu closing) an expanded block goes; in the rebuild of a collapse
    // the block the menu still shows goes, in that of an expansion there is none yet.
    if (expanded_ != rebuilding_)
        TdxBarContainerItem::DeleteListedItemLinks(links, index);
}

// The handler runs first; the separator change happens only if the item and the link outlive it.
void TdxBarInPlaceSubItem::DoAfterExpand(TdxBarItemLink* link)
{
    const vcl::TWeakLink<TdxBarInPlaceSubItem> self(this);
    const vcl::TWeakLink<TdxBarItemLink> alive(link);
    if (OnAfterExpand)
        OnAfterExpand(this, link);
    if (self && alive)
        ChangeNextItemLinkBeginGroup(link, true);
}

void TdxBarInPlaceSubItem::DoBeforeCollapse(TdxBarItemLink* link)
{
    const vcl::TWeakLink<TdxBarInPlaceSubItem> self(this);
    const vcl::TWeakLink<TdxBarItemLink> alive(link);
    if (OnBeforeCollapse)
        OnBeforeCollapse(this, link);
    if (self && alive)
        ChangeNextItemLinkBeginGroup(link, false);
}

void TdxBarInPlaceSubItem::ChangeNextItemLinkBeginGroup(TdxBarItemLink* link, bool value)
{
    // Without KeepBeginGroupWhileExpanded no entry's separator is touched, neither on expand nor
    // on collapse.
    if (!keepBeginGroupWhileExpanded_)
        return;
    TdxBarItemLinks* links = link->Owner();
    if (!links)
        return;
    TCustomdxBarControl* bar = links->BarControl();
    // Only links in a menu, or in a list with no bar at all, are handled; a toolbar never shows
    // the block.
    if (bar && !dynamic_cast<TdxBarSubMenuControl*>(bar))
        return;
    // The block stands between the row and the next entry only where a menu shows it: counted
    // in a closed menu it would skip the entry, which would keep its separator for good.
    int i = link->VisibleIndex() + 1;
    // Example: row at visible index 2 in an open menu, block of 3 visible entries at 3 to 5, so
    // the entry at 6 gets the separator.
    if (bar && !bar->GetIsCustomizing())
        i += ItemLinks()->VisibleItemCount();
    // A negative visible index means the row is hidden; when nothing follows the block, no entry
    // is changed.
    if (link->VisibleIndex() >= 0 && i < links->VisibleItemCount())
        links->VisibleItems(i)->SetBeginGroup(value);
}

// ---------------------------------------------------------------- TdxBarInPlaceSubItemControl

TdxBarItemControlClass TdxBarInPlaceSubItemControl::StaticControlClass()
{
    return &kInPlaceSubItemControl;
}

TdxBarInPlaceSubItem* TdxBarInPlaceSubItemControl::InPlaceItem() const
{
    return dynamic_cast<TdxBarInPlaceSubItem*>(Item());
}

bool TdxBarInPlaceSubItemControl::InMenu() const
{
    return dynamic_cast<TdxBarSubMenuControl*>(Parent()) != nullptr;
}

void TdxBarInPlaceSubItemControl::ControlClick(bool byMouse)
{
    // The base click runs first; the rest applies only to an in-place item shown in a menu.
    TdxBarContainerItemControl::ControlClick(byMouse);
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(Parent());
    TdxBarInPlaceSubItem* item = InPlaceItem();
    if (!menu || !item)
        return;
    // The rebuild frees this control: from here on only what is held in locals is used.
    const TBarControlHandle window = menu->BarHandle();
    const vcl::TWeakLink<TdxBarItemLink> link(ItemLink());
    const bool selected = GetIsSelected();
    // -1 when the row is not selected, which skips the reselection below.
    const int position = selected ? menu->ItemLinks()->VisibleIndexOf(ItemLink()) : -1;
    const vcl::TWeakLink<TdxBarInPlaceSubItem> alive(item);
    // DirectClick may run handlers that free the item, so it is checked before toggling.
    item->DirectClick();
    if (!alive)
        return;
    item->SetExpanded(!item->Expanded());
    if (position < 0 || !link || !BarControlExists(window))
        return;
    TdxBarItemLinks* links = menu->ItemLinks();
    // Reselects only if the same link still sits at the old position and has a control in the
    // rebuilt menu.
    if (links && position < links->VisibleItemCount() && links->VisibleItems(position) == link.Get()
        && link->Control())
        menu->SetKeySelectedItem(link->Control());
}

void TdxBarInPlaceSubItemControl::DblClick()
{
    // A double click toggles once more, as a single click does.
    if (Enabled())
        ControlClick(true);
}

bool TdxBarInPlaceSubItemControl::WantsKey(int key) const
{
    if (!InMenu())
        return TdxBarContainerItemControl::WantsKey(key);
    TdxBarInPlaceSubItem* item = InPlaceItem();
    const bool expanded = item && item->Expanded();
    // Left is wanted only to collapse and Right only to expand; all other keys are left to the
    // menu.
    return (key == win::VK_LEFT && expanded) || (key == win::VK_RIGHT && !expanded);
}

void TdxBarInPlaceSubItemControl::KeyDown(int key)
{
    if (!InMenu()) {
        TdxBarContainerItemControl::KeyDown(key);
        return;
    }
    // Both keys toggle; WantsKey has already narrowed them to the one that fits the current state.
    if (key == win::VK_LEFT || key == win::VK_RIGHT)
        ControlClick(false);
}

bool TdxBarInPlaceSubItemControl::HasSubMenu() const
{
    // In a menu the entries open in place, so no sub-menu is reported there.
    return !InMenu();
}

bool TdxBarInPlaceSubItemControl::IsExpandable() const
{
    return !InMenu() && TdxBarContainerItemControl::IsExpandable();
}

int TdxBarInPlaceSubItemControl::Width(TdxBarPaintType type) const
{
    TCustomdxBarControl* bar = Parent();
    if (!InMenu() || !bar)
        return TdxBarContainerItemControl::Width(type);
    // Caption width plus 5 plus the bar's TextSize.
    return bar->Canvas()->TextWidth(GetTextOf(GetCaption())) + 5 + bar->TextSize();
}

int TdxBarInPlaceSubItemControl::Height(TdxBarPaintType type) const
{
    // One pixel taller in a menu than the base height.
    return TdxBarContainerItemControl::Height(type) + (InMenu() ? 1 : 0);
}

void TdxBarInPlaceSubItemControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    TCustomdxBarControl* bar = Parent();
    TdxBarInPlaceSubItem* item = InPlaceItem();
    if (type != ptMenu || !bar || !item) {
        TdxBarContainerItemControl::Paint(canvas, r, type, selected);
        return;
    }
    // An empty rectangle draws nothing.
    if (r.right == r.left || r.bottom == r.top)
        return;
    bar->Painter()->InPlaceSubItemControlDrawInMenu(const_cast<TdxBarInPlaceSubItemControl*>(this),
        canvas->Handle(), DrawSelected(), item->Expanded(), r);
}

} // namespace barsextra
