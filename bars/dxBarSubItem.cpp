/*
 * Implements the sub-menu item: it owns the list of item links its sub-menu shows and exposes them
 * through the sub-item interface that the links query. The index of a torn-off toolbar is parked
 * in a plain int while a form loads, and Loaded turns it into a weak link to the manager's
 * toolbar. The item also checks, one level down, that a sub-menu cannot contain itself, and it
 * fires its events through the Do methods when they are assigned. DropDown opens the sub-menu
 * through the first link that shows on a visible toolbar.
 */
#include "bars/dxBarSubItem.h"

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarManager.h"
#include "bars/dxBars.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarToolbarControl.h"
#include "platform/win/Window.h"
#include "platform/classes/ClassFactory.h"

#include <utility>

namespace bars {

VCL_IMPLEMENT_CLASS(TCustomdxBarSubItem)
VCL_IMPLEMENT_CLASS(TdxBarSubItem)

TCustomdxBarSubItem::TCustomdxBarSubItem(vcl::TComponent* owner)
    : TdxBarItem(owner)
{
    // The links are built with the current manager and have this item as their owner.
    // BarManagerChanged keeps their manager in step with the item's.
    itemLinks_ = std::make_unique<TdxBarItemLinks>(BarManager());
    itemLinks_->SetOwner(this);
}

TCustomdxBarSubItem::~TCustomdxBarSubItem()
{
    // This drops the torn-off toolbar link, or resets the parked index if a load is still running.
    SetDetachingBar(-1);
    // An open sub-menu shows these links: it closes before they go.
    if (TCustomdxBarControl* window = itemLinks_->BarControl())
        window->Hide();
    // The links are freed only after their window has been hidden.
    itemLinks_.reset();
}

void TCustomdxBarSubItem::Publish(vcl::TPublisher<TCustomdxBarSubItem>& p)
{
    using S = TCustomdxBarSubItem;
    // The defaults given here match the fields' initial values, so values equal to them are not
    // written out.
    p.Property("BarSize", &S::BarSize, &S::SetBarSize).Default(0);
    p.Property("Detachable", &S::Detachable, &S::SetDetachable).Default(false);
    p.Property("DetachingBar", &S::DetachingBar, &S::SetDetachingBar).Default(-1);
    p.Property("ShowCaption", &S::ShowCaption, &S::SetShowCaption).Default(true);
    p.Property("Glyph", &S::Glyph, &S::SetGlyph);
    p.Property("ImageIndex", &S::ImageIndex, [](S& s, int v) { s.SetImageIndex(v); }).Default(-1);
    p.Event(
        "OnClick", [](const S& s) { return s.OnClick; }, [](S& s, vcl::TNotifyEvent e) { s.SetOnClick(e); });
    p.Event(
        "OnDetaching", [](const S& s) { return s.OnDetaching; },
        [](S& s, vcl::TNotifyEvent e) { s.OnDetaching = e; });
    p.Event(
        "OnPaintBar", [](const S& s) { return s.OnPaintBar; },
        [](S& s, TdxBarPaintSubMenuBarEvent e) { s.OnPaintBar = std::move(e); });
}

void TCustomdxBarSubItem::SetItemLinks(TdxBarItemLinks* links)
{
    // The item keeps its own links object, and the argument is passed to Assign rather than taken
    // over.
    itemLinks_->Assign(links);
}

int TCustomdxBarSubItem::DetachingBar() const
{
    // While loading, the parked index is returned as it stands, because the manager's toolbars may
    // not exist yet.
    if (GetIsLoading())
        return loadingDetachingBar_;
    const TdxBar* bar = detachingBar_.Get();
    return bar ? bar->Index() : -1;
}

void TCustomdxBarSubItem::SetDetachingBar(int v)
{
    if (GetIsLoading()) {
        loadingDetachingBar_ = v;
        return;
    }
    TdxBarManager* manager = BarManager();
    TdxBars* bars = manager ? manager->Bars() : nullptr;
    // For example, with three toolbars the values 3 and -5 both store none, while 2 links the
    // third toolbar.
    if (!bars || v < 0 || v >= bars->Count())
        detachingBar_ = nullptr;
    else
        detachingBar_ = bars->Items(v);
}

void TCustomdxBarSubItem::SetShowCaption(bool v)
{
    // Setting the same value again returns early and does not call UpdateEx.
    if (v == showCaption_)
        return;
    showCaption_ = v;
    if (!GetIsLoading())
        UpdateEx();
}

bool TCustomdxBarSubItem::CanContainItem(const TdxBarItem* item) const
{
    if (item == this)
        return false;
    if (!item)
        return true;
    // For example, if sub item A lists B, then calling B.CanContainItem(A) finds B in A's links
    // and returns false.
    if (const IdxBarSubItem* sub = AsSubItem(item))
        return !sub->SubItemLinks() || !sub->SubItemLinks()->HasItem(this);
    if (const auto* button = dynamic_cast<const TdxBarButton*>(item))
        return !button->DropDownMenu() || !button->DropDownMenu()->ItemLinks()->HasItem(this);
    return true;
}

bool TCustomdxBarSubItem::IsShortCut(rtl::TShortCut shortCut)
{
    return itemLinks_->IsShortCut(shortCut);
}

void TCustomdxBarSubItem::DropDown()
{
    // Links are tried in order. Links that have no sub-item control, or whose toolbar has no
    // handle or is hidden, are skipped.
    for (int i = 0; i < GetLinkCount(); ++i) {
        TdxBarItemLink* link = GetLinks(i);
        auto* control = link ? dynamic_cast<TdxBarSubItemControl*>(link->Control()) : nullptr;
        auto* toolbar = control ? dynamic_cast<TdxBarControl*>(control->Parent()) : nullptr;
        if (!toolbar || !toolbar->HandleAllocated() || !win::IsWindowVisible(toolbar->WindowHandle()))
            continue;
        // The weak link and the bar handle are taken before the focus changes, so that the state
        // afterwards can be checked again.
        const vcl::TWeakLink<TdxBarItemLink> opener(link);
        const TBarControlHandle self = toolbar->BarHandle();
        toolbar->BarGetFocus(control);
        // Taking the focus may have run handlers that took the toolbar or the entry away.
        TdxBarItemLink* live = opener.Get();
        if (!BarControlExists(self) || !live || !live->Control() || live->Control()->Parent() != toolbar)
            return;
        // The drop-down flag is set on the toolbar before the click is sent.
        toolbar->SetDropDownOnSelect(true);
        live->Control()->Click(false);
        // Only the first usable link is tried, whether or not its checks passed.
        return;
    }
}

void TCustomdxBarSubItem::DoPaintBar(vcl::TCanvas* canvas, const win::RECT& r)
{
    if (OnPaintBar)
        OnPaintBar(this, canvas, r);
}

void TCustomdxBarSubItem::DoPopup()
{
    if (OnPopup)
        OnPopup(this);
}

void TCustomdxBarSubItem::DoCloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomdxBarSubItem::DoDetaching()
{
    if (OnDetaching)
        OnDetaching(this);
}

void TCustomdxBarSubItem::BarManagerChanged()
{
    TdxBarItem::BarManagerChanged();
    // The base class updates first, and then the links follow the new manager.
    itemLinks_->SetBarManager(BarManager());
}

void TCustomdxBarSubItem::Loaded()
{
    TdxBarItem::Loaded();
    // The links finish loading before the parked index is resolved.
    itemLinks_->Loaded(true);
    // std::exchange hands over the parked index and resets the field to -1 in the same step.
    SetDetachingBar(std::exchange(loadingDetachingBar_, -1));
}

TdxBarSubItem::TdxBarSubItem(vcl::TComponent* owner)
    : TCustomdxBarSubItem(owner)
{
}

void TdxBarSubItem::Publish(vcl::TPublisher<TdxBarSubItem>& p)
{
    using S = TdxBarSubItem;
    // Customizing, the links and the open and close events are published only on this concrete
    // class.
    p.Property("AllowCustomizing", &S::AllowCustomizing, &S::SetAllowCustomizing).Default(true);
    p.Property("ItemLinks", &S::ItemLinks, &S::SetItemLinks);
    p.Event("OnCloseUp", [](const S& s) { return s.OnCloseUp; }, [](S& s, vcl::TNotifyEvent e) { s.OnCloseUp = e; });
    p.Event("OnPopup", [](const S& s) { return s.OnPopup; }, [](S& s, vcl::TNotifyEvent e) { s.OnPopup = e; });
}

} // namespace bars
