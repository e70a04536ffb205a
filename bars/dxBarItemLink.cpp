/*
 * Places an item on a toolbar, sub-menu or popup menu as a member of a TdxBarItemLinks collection.
 * The user-value setters store their value, mark it in UserDefine, notify the link's control and
 * end in ItemLinkChanged, which flags the designer while customizing and fires the manager's
 * change event. A control of the item's kind exists only while the collection has a bar window and
 * the link is shown. The recent-list methods move the link within its collection's recent order,
 * rebuild the visibility lists and pass a use on to the entry that opened the sub-menu. Setting a
 * null item frees the link, and Assign guards against that with a weak link.
 */
#include "bars/dxBarItemLink.h"

#include "bars/dxBar.h"
#include "platform/vcl/Form.h"

#include "bars/ItemLinkOwners.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemActionLink.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarItemLink)

namespace {

// Upper bound for use counts: SetLoadedUseCount clamps to 0 .. this value, and
// InternalBringToTopInRecentList stops incrementing at it.
constexpr int kMaxUseCount = 1000000;

} // namespace

TdxBarItemLink::TdxBarItemLink(vcl::TCollection* collection)
    : vcl::TCollectionItem(collection)
    , userGlyph_(vcl::MakeOwned<vcl::TBitmap>())
{
    // A new link starts ranked like a most recently used one; without a collection or manager its
    // count stays 0.
    TdxBarManager* manager = BarManager();
    if (manager)
        useCount_ = manager->MostRecentlyUsedUseCount();
    AddToRecentList();
    // No add event while the manager loads, so streamed links do not fire it.
    if (manager && !manager->GetIsLoading() && manager->OnItemLinkAdd)
        manager->OnItemLinkAdd(manager, this);
}

TdxBarItemLink::~TdxBarItemLink()
{
    // Owner and manager are read before anything detaches the link.
    TdxBarItemLinks* owner = Owner();
    TdxBarManager* manager = BarManager();
    // While the manager is being destroyed, no events fire and no separator is handed over.
    const bool managerAlive = manager && !manager->GetIsDestroying();
    if (managerAlive && manager->OnItemLinkDelete)
        manager->OnItemLinkDelete(manager, this);

    // A separator moves to the next link when the link dragged away took it (or would leave one
    // at the top of the bar).
    TdxBarItemLink* handOver = nullptr;
    // Example: shown links A, B (separator), C. Dragging away A (index 0) makes B the first link,
    // so B is handed over and its separator is cleared. Dragging away B while C has none gives C
    // the separator.
    if (owner && item_ && managerAlive && manager->DraggingItemLink() == this) {
        const int index = owner->CanVisibleIndexOf(this);
        if (index >= 0 && index < owner->CanVisibleItemCount() - 1) {
            TdxBarItemLink* next = owner->CanVisibleItems(index + 1);
            if ((index == 0 && next->beginGroup_) || (beginGroup_ && !next->beginGroup_))
                handOver = next;
        }
    }
    TCustomdxBarControl* bar = owner ? owner->BarControl() : nullptr;
    // The bar window's selection is cleared before the control goes, so it never points at a link
    // without a control.
    if (control_ && bar && bar->SelectedLink() == this)
        bar->SetSelectedLink(nullptr);
    DestroyControl();
    if (item_)
        item_->RemoveLink(this);
    item_ = nullptr;
    RemoveFromRecentList();
    lookandfeel::cxClearObjectLinks(this);
    // The base destructor takes the link out of its collection; the lists must not keep it.
    if (owner) {
        SetCollection(nullptr);
        // The visibility and recent lists are rebuilt without this link, so the indexes of the
        // other links no longer count it.
        owner->RefreshVisibilityLists();
    }
    // This toggles only after the link has left the lists, so the next link's separator and its
    // change event see the remaining links.
    if (handOver)
        handOver->SetBeginGroup(!handOver->beginGroup_);
    // Leaving the collection told its change handler; the window lays out what is left.
    if (bar && owner->BarControl() == bar && bar->HandleAllocated()
        && !bar->ComponentState().Contains(vcl::csDestroying))
        bar->RepaintBar();
}

// BeginGroup streams the link's own flag rather than the computed one, so a separator inherited
// from a hidden link is not stored twice.
void TdxBarItemLink::Publish(vcl::TPublisher<TdxBarItemLink>& p)
{
    using L = TdxBarItemLink;
    p.Property("BeginGroup", &L::StoredBeginGroup, &L::SetBeginGroup).Default(false);
    p.Property("Item", &L::Item, &L::SetItem);
    p.Property("MostRecentlyUsed", &L::MostRecentlyUsed, &L::SetMostRecentlyUsed).Default(true);
    p.Property("UserCaption", &L::UserCaption, &L::SetUserCaption);
    p.Property("UserDefine", &L::UserDefine, &L::SetUserDefine).Default(TdxBarUserDefines {});
    p.Property("UserGlyph", &L::UserGlyph, &L::SetUserGlyph);
    p.Property("UserPaintStyle", &L::UserPaintStyle, &L::SetUserPaintStyle).Default(psStandard);
    p.Property("UserWidth", &L::UserWidth, &L::SetUserWidth).Default(0);
    p.Property("Visible", &L::Visible, &L::SetVisible);
}

TdxBarItemLinks* TdxBarItemLink::Owner() const
{
    // Links are placed only in TdxBarItemLinks collections; the cast relies on that.
    return static_cast<TdxBarItemLinks*>(Collection());
}

TdxBarManager* TdxBarItemLink::BarManager() const
{
    TdxBarItemLinks* owner = Owner();
    return owner ? owner->BarManager() : nullptr;
}

TCustomdxBarControl* TdxBarItemLink::BarControl() const
{
    TdxBarItemLinks* owner = Owner();
    return owner ? owner->BarControl() : nullptr;
}

// Effective values.

std::string TdxBarItemLink::Caption() const
{
    // The user caption applies when udCaption is set or when there is no item; in the second case
    // it is empty unless set.
    return userDefine_.Contains(udCaption) || !item_ ? userCaption_ : item_->Caption();
}

vcl::TBitmap* TdxBarItemLink::Glyph() const
{
    return userDefine_.Contains(udGlyph) || !item_ ? userGlyph_.get() : item_->Glyph();
}

TdxBarPaintStyle TdxBarItemLink::PaintStyle() const
{
    if (userDefine_.Contains(udPaintStyle) || !item_)
        return userPaintStyle_;
    // Only buttons carry a paint style; every other item kind reads as psStandard.
    if (auto* button = dynamic_cast<TdxBarButton*>(item_))
        return button->PaintStyle();
    return psStandard;
}

int TdxBarItemLink::Width() const
{
    // A user width wins; otherwise an edit gives its own width, and other kinds give 0.
    if (userDefine_.Contains(udWidth))
        return userWidth_;
    if (auto* edit = dynamic_cast<TdxBarEdit*>(item_))
        return edit->Width();
    return 0;
}

bool TdxBarItemLink::BeginGroup() const
{
    TdxBarItemLinks* owner = Owner();
    if (!owner)
        return beginGroup_;
    // A hidden link (-1) or the first shown link (0) never shows a separator.
    const int visibleIndex = owner->VisibleIndexOf(this);
    if (visibleIndex <= 0)
        return false;
    if (beginGroup_)
        return true;
    // A hidden link's separator passes to the next visible link.
    const int previous = owner->IndexOf(owner->VisibleItems(visibleIndex - 1));
    // Example: A shown, B hidden with a separator, C shown. For C the previous shown link is A at
    // index 0, and the loop finds B's flag at index 1, so C shows the separator.
    for (int i = previous + 1; i < Index(); ++i)
        if (owner->Items(i)->beginGroup_)
            return true;
    return false;
}

int TdxBarItemLink::VisibleIndex() const
{
    // Gives -1 while the link has no collection; the same holds for the three index getters below.
    return Owner() ? Owner()->VisibleIndexOf(this) : -1;
}

int TdxBarItemLink::CanVisibleIndex() const
{
    return Owner() ? Owner()->CanVisibleIndexOf(this) : -1;
}

int TdxBarItemLink::AvailableIndex() const
{
    return Owner() ? Owner()->AvailableIndexOf(this) : -1;
}

int TdxBarItemLink::RecentIndex() const
{
    return Owner() ? Owner()->RecentIndexOf(this) : -1;
}

// Setters.

void TdxBarItemLink::SetBeginGroup(bool v)
{
    // Unchanged values return early, so no notification or change event fires.
    if (v == beginGroup_)
        return;
    beginGroup_ = v;
    if (control_)
        control_->BeginGroupChanged();
    ItemLinkChanged();
}

void TdxBarItemLink::SetMostRecentlyUsed(bool v)
{
    if (v == mostRecentlyUsed_)
        return;
    mostRecentlyUsed_ = v;
    // Turning the flag off zeroes the use count and sends the link last; turning it on ranks it
    // first. The bar window is then laid out again.
    CheckMostRecentlyUsed();
    if (TCustomdxBarControl* bar = Owner() ? Owner()->BarControl() : nullptr)
        bar->RepaintBar();
    ItemLinkChanged();
}

void TdxBarItemLink::SetUserCaption(const std::string& v)
{
    if (v == userCaption_)
        return;
    userCaption_ = v;
    // The caption is marked user-defined even when it equals the item's; only SetUserDefine
    // returns the link to the item's caption.
    userDefine_.Include(udCaption);
    if (control_)
        control_->CaptionChanged();
    ItemLinkChanged();
}

void TdxBarItemLink::SetUserDefine(TdxBarUserDefines v)
{
    if (v == userDefine_)
        return;
    userDefine_ = v;
    // Each flag that is cleared resets its stored value, so the item's value applies again.
    if (!v.Contains(udCaption))
        userCaption_.clear();
    if (!v.Contains(udGlyph))
        userGlyph_->Assign(nullptr);
    if (!v.Contains(udPaintStyle))
        userPaintStyle_ = psStandard;
    if (!v.Contains(udWidth))
        userWidth_ = 0;
    if (control_) {
        control_->CaptionChanged();
        control_->GlyphChanged();
    }
    ItemLinkChanged();
}

void TdxBarItemLink::SetUserGlyph(vcl::TBitmap* v)
{
    // The picture is taken into the link's own bitmap; there is no equality check, so the control
    // and the change event are always notified.
    userGlyph_->Assign(v);
    userDefine_.Include(udGlyph);
    if (control_)
        control_->GlyphChanged();
    ItemLinkChanged();
}

void TdxBarItemLink::SetUserPaintStyle(TdxBarPaintStyle v)
{
    // The value is compared with the effective style: choosing the style the link already shows
    // leaves udPaintStyle unset, so the link keeps following the item.
    if (v == PaintStyle())
        return;
    userPaintStyle_ = v;
    userDefine_.Include(udPaintStyle);
    if (control_)
        control_->PaintStyleChanged();
    ItemLinkChanged();
}

void TdxBarItemLink::SetUserWidth(int v)
{
    // Example: SetUserWidth(5) stores 20. Setting an edit's current width without udWidth changes
    // nothing.
    v = std::max(v, 20);
    if (v == Width())
        return;
    userWidth_ = v;
    userDefine_.Include(udWidth);
    if (control_)
        control_->WidthChanged();
    ItemLinkChanged();
}

void TdxBarItemLink::SetLoadedUseCount(int v)
{
    // Example: -3 becomes 0, and 2 000 000 becomes 1 000 000.
    loadedUseCount_ = std::clamp(v, 0, kMaxUseCount);
}

void TdxBarItemLink::SetItem(TdxBarItem* item)
{
    if (item == item_)
        return;
    // The old item lets go first, so neither the null path nor the throwing path leaves the link
    // on its list.
    if (item_)
        item_->RemoveLink(this);
    item_ = item;
    if (!item_) {
        // The link is freed here; callers must not touch it afterwards.
        vcl::Free(this);
        return;
    }
    // A sub item may not hold an item whose sub-menu would hold the sub item again.
    if (IdxBarSubItem* sub = Owner() ? AsSubItem(dynamic_cast<TdxBarItem*>(Owner()->Owner())) : nullptr;
        sub && !sub->CanContainItem(item_)) {
        // Cleared before throwing, so the link survives without an item and no item lists it.
        item_ = nullptr;
        throw rtl::Exception(lookandfeel::cxGetResourceString(&dxSBAR_RECURSIVESUBITEMS));
    }
    // The link registers with the item only after the loop check passes.
    item_->AddLink(this);
    if (TdxBarItemLinks* owner = Owner())
        owner->RefreshVisibilityLists();
    auto* ownerComponent = Owner() ? dynamic_cast<vcl::TComponent*>(Owner()->Owner()) : nullptr;
    // While the owning component loads, the stored recent data stays as streamed; otherwise the
    // flag's rank is applied now.
    if (ownerComponent && !ownerComponent->ComponentState().Contains(vcl::csLoading))
        CheckMostRecentlyUsed();
    ItemLinkChanged();
    ShowOnLiveBar();
}

void TdxBarItemLink::ShowOnLiveBar()
{
    // A bar window already on screen shows the new item at once: it gets its control (one of the
    // new item's kind) and the bar lays itself out again.
    TCustomdxBarControl* bar = Owner() ? Owner()->BarControl() : nullptr;
    if (!bar || !bar->HandleAllocated() || bar->ComponentState().Contains(vcl::csDestroying))
        return;
    // The existing control is of the old item's kind: the selection is cleared and the control is
    // dropped before a new one is made.
    if (control_) {
        if (bar->SelectedLink() == this)
            bar->SetSelectedLink(nullptr);
        DestroyControl();
    }
    // A link that is not shown gets no control.
    if (Owner()->VisibleIndexOf(this) >= 0)
        CreateControl();
    bar->RepaintBar();
}

void TdxBarItemLink::SetVisible(bool v)
{
    TdxBarManager* manager = BarManager();
    // While loading or while the collection assigns, the value is parked in loadedVisible_ and
    // visible_ stays as it is.
    if ((manager && manager->GetIsLoading()) || (Owner() && Owner()->Assigning())) {
        loadedVisible_ = v;
        return;
    }
    if (v == visible_)
        return;
    visible_ = v;
    // At design time only the flag and the change event apply; lists, rank and control stay as
    // they are.
    if (!manager || !manager->IsDesigning()) {
        if (Owner())
            Owner()->RefreshVisibilityLists();
        if (v) {
            // Showing ranks the link first without counting a use. The control is created before
            // VisibleChanged and is notified before it is destroyed, so it exists when told.
            BringToTopInRecentList(false);
            if (Owner() && Owner()->BarControl()) {
                CreateControl();
                if (control_)
                    control_->VisibleChanged();
            }
        } else {
            SendToBottomInRecentList();
            if (control_) {
                control_->VisibleChanged();
                DestroyControl();
            }
        }
    }
    ItemLinkChanged();
}

void TdxBarItemLink::ItemLinkChanged()
{
    TdxBarManager* manager = BarManager();
    // A change made while customizing is a change of the stored layout.
    if (manager && Owner() && Owner()->BarControl() && manager->GetIsCustomizing())
        manager->DesignerModified();
    // No change event while the manager loads.
    if (manager && !manager->GetIsLoading() && manager->OnItemLinkChange)
        manager->OnItemLinkChange(manager, this);
}

// Controls.

void TdxBarItemLink::CreateControl()
{
    // Nothing happens when a control already exists or when there is no item or collection.
    if (control_ || !item_ || !Owner())
        return;
    TCustomdxBarControl* bar = Owner()->BarControl();
    if (!bar || bar->ComponentState().Contains(vcl::csDestroying))
        return;
    // A toolbar that turns its items shows window items as buttons.
    TdxBarItemControlClass cls = dynamic_cast<TdxBarWindowItem*>(item_) && IsVertical(bar)
        ? TdxBarButtonControl::StaticControlClass()
        : dxBarControlClassOf(item_->ClassType());
    // With no registered class or factory, the link has no control, so Control() stays null.
    if (cls && cls->create)
        control_.reset(cls->create(this));
}

void TdxBarItemLink::DestroyControl()
{
    // control_ is emptied before the control's destructor runs, so anything reached from it sees
    // the link as having no control.
    std::unique_ptr<TdxBarItemControl> control = std::move(control_);
}

bool TdxBarItemLink::CanVisible() const
{
    // All three must hold: an item, the item actually visible, and the link's own flag.
    return item_ && item_->GetActuallyVisible() && visible_;
}

bool TdxBarItemLink::HasItem(const TdxBarItem* item) const
{
    return HasItemAt(item, 0);
}

bool TdxBarItemLink::HasItemAt(const TdxBarItem* item, int depth) const
{
    // Example: link A holds sub item S, and S's links hold X. HasItem(X) on A misses S, then finds
    // X at depth 1.
    if (item_ == item)
        return true;
    // Sub items hold their own links; the depth bound stops a chain that loops.
    IdxBarSubItem* sub = AsSubItem(item_);
    TdxBarItemLinks* links = sub ? sub->SubItemLinks() : nullptr;
    if (!links || depth >= 32)
        return false;
    for (int i = 0; i < links->Count(); ++i)
        if (links->Items(i)->HasItemAt(item, depth + 1))
            return true;
    return false;
}

void TdxBarItemLink::InitiateAction()
{
    if (item_ && item_->ActionLink())
        item_->ActionLink()->Update();
}

bool TdxBarItemLink::IsAccel(win::WORD key, vcl::TShiftState shift) const
{
    // The scan keeps the last single '&' and skips '&&' pairs. Example: "Save && &Exit" marks the
    // 'E'. A trailing '&' never marks, because the loop stops before the last character.
    const std::string caption = Caption();
    size_t mark = std::string::npos;
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        mark = i + 1;
    }
    if (mark == std::string::npos)
        return false;
    // The marked character is a whole UTF-8 sequence: "&Öffnen" is Alt+ö on a keyboard with that key.
    size_t pos = mark;
    const char32_t marked = rtl::DecodeChar(caption, pos);
    // For an uppercase mark, Shift is dropped from the state, so 'E' matches the e key with or
    // without Shift.
    char32_t c = rtl::CharLower(marked);
    if (c != marked)
        shift.Exclude(vcl::ssShift);
    // Virtual key codes of digit keys equal the characters '0'..'9', and no shift key may be held.
    if (c >= U'0' && c <= U'9')
        return key == c && shift.Empty();
    // VkKeyScan gives the virtual key in the low byte and the needed shift state in the high byte
    // (1 Shift, 2 Ctrl), or -1 when the layout has no key for the character.
    const win::SHORT v = win::VkKeyScan(c);
    if (v == -1 || key != (v & 0xFF))
        return false;
    vcl::TShiftState required;
    if (v & 0x100)
        required.Include(vcl::ssShift);
    if (v & 0x200)
        required.Include(vcl::ssCtrl);
    // The whole set is compared, so any extra shift key makes the match fail.
    return shift == required;
}

void TdxBarItemLink::Synchronize(TdxBarItemLink* other)
{
    // Takes over another link's usage rank: its count and its recent position, clamped by
    // SetRecentIndex.
    useCount_ = other->useCount_;
    SetRecentIndex(other->RecentIndex());
}

void TdxBarItemLink::SaveRecentIndex()
{
    // RestoreRecentIndex applies this later through SetRecentIndex, clamped to the list at that
    // time.
    savedRecentIndex_ = RecentIndex();
}

void TdxBarItemLink::RestoreRecentIndex()
{
    SetRecentIndex(savedRecentIndex_);
}

// Recent list.

void TdxBarItemLink::AddToRecentList()
{
    if (Owner())
        Owner()->AddToRecentList(this);
}

void TdxBarItemLink::RemoveFromRecentList()
{
    if (Owner())
        Owner()->RemoveFromRecentList(this);
}

void TdxBarItemLink::SetRecentIndex(int index)
{
    TdxBarItemLinks* owner = Owner();
    if (!owner) {
        // Without a collection, the index is kept for a later RestoreRecentIndex.
        savedRecentIndex_ = index;
        return;
    }
    // Example: with five recent links, 9 becomes 4 and -1 becomes 0; an empty list gives 0.
    index = std::clamp(index, 0, std::max(owner->RecentCount() - 1, 0));
    owner->MoveInRecentList(this, index);
    owner->RefreshVisibilityLists();
}

void TdxBarItemLink::InternalBringToTopInRecentList(bool incCount)
{
    TdxBarItemLinks* owner = Owner();
    // A collection that does not use recent items leaves both order and count unchanged. A link
    // without a collection still counts.
    if (owner && !owner->CanUseRecentItems())
        return;
    if (owner)
        owner->MoveInRecentList(this, 0);
    // The count stops at kMaxUseCount.
    if (incCount && useCount_ < kMaxUseCount)
        ++useCount_;
}

namespace {

// A personalised toolbar whose shown entries change rebuilds itself later.
void RepaintToolbarLater(TdxBarItemLinks* owner)
{
    TCustomdxBarControl* bar = owner->BarControl();
    IdxBarToolbarWindow* toolbar = ToolbarWindowOf(bar);
    TdxBarManager* manager = owner->BarManager();
    if (toolbar && toolbar->ShowsRecentItemsOnly() && manager && manager->CanShowRecentItems()
        && bar->HandleAllocated())
        win::PostMessage(bar->WindowHandle(), WM_REPAINTBAR, 0, 0);
}

} // namespace

void TdxBarItemLink::BringToTopInRecentList(bool incCount)
{
    BringToTopAt(incCount, 0);
}

void TdxBarItemLink::BringToTopAt(bool incCount, int depth)
{
    // A link that cannot be shown is not ranked.
    if (!CanVisible())
        return;
    TdxBarItemLinks* owner = Owner();
    // A link that was hidden as non-recent and now shows makes the personalised toolbar rebuild.
    const bool wasVisible = owner && owner->VisibleIndexOf(this) >= 0;
    InternalBringToTopInRecentList(incCount);
    if (!owner)
        return;
    owner->RefreshVisibilityLists();
    // Only a link the collection can show passes the use on to its parent entries.
    if (owner->CanVisibleIndexOf(this) < 0)
        return;
    if (!wasVisible)
        RepaintToolbarLater(owner);
    // Using an entry of a sub-menu also ranks the entries that lead to it: the sub item that owns
    // the collection, or the button whose drop-down opened the popup menu.
    TdxBarItem* parentItem = nullptr;
    if (auto* item = dynamic_cast<TdxBarItem*>(owner->Owner()); item && AsSubItem(item))
        parentItem = item;
    else if (auto* menu = dynamic_cast<TdxBarPopupMenu*>(owner->Owner()))
        if (TCustomdxBarControl* bar = owner->BarControl())
            if (TCustomdxBarControl* parent = bar->ParentBar())
                for (int i = 0; parent->ItemLinks() && i < parent->ItemLinks()->Count(); ++i) {
                    auto* button = dynamic_cast<TdxBarButton*>(parent->ItemLinks()->Items(i)->Item());
                    if (button && button->DropDownMenu() == menu) {
                        parentItem = button;
                        break;
                    }
                }
    // Entries lead to each other in a short chain; the bound stops one that loops.
    if (!parentItem || depth >= 32)
        return;
    // The parent's current link, resolved to its real link, is ranked with the same incCount.
    if (TdxBarItemLink* link = parentItem->GetCurItemLink())
        link->GetRealItemLink()->BringToTopAt(incCount, depth + 1);
}

void TdxBarItemLink::SendToBottomInRecentList()
{
    TdxBarItemLinks* owner = Owner();
    if (!owner)
        return;
    // The toolbar rebuilds only when the link was shown before it was sent last.
    const bool wasVisible = owner->VisibleIndexOf(this) >= 0;
    owner->MoveInRecentList(this, owner->RecentCount() - 1);
    owner->RefreshVisibilityLists();
    if (wasVisible)
        RepaintToolbarLater(owner);
}

void TdxBarItemLink::CheckMostRecentlyUsed()
{
    // Off: the use count is zero and the link goes last. On: the manager's most-recently-used
    // count and first place, without counting a use.
    if (!mostRecentlyUsed_) {
        useCount_ = 0;
        SendToBottomInRecentList();
    } else {
        TdxBarManager* manager = BarManager();
        useCount_ = manager ? manager->MostRecentlyUsedUseCount() : 0;
        BringToTopInRecentList(false);
    }
}

TdxBarItem* TdxBarItemLink::ItemForAssign(TdxBarItem* source) const
{
    if (!source)
        return nullptr;
    // While an inherited form streams its ancestor's links, the source items are the ancestor's:
    // this manager's item of the same name stands for each.
    TdxBarManager* manager = BarManager();
    // A toolbar being reset copies links of the form resource's copy: their items are the form's
    // components of the same names.
    if (BarResetting()) {
        vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
        // A name the form lacks gives null, and Assign's SetItem(null) then frees the link.
        return form ? dynamic_cast<TdxBarItem*>(form->FindComponent(source->Name())) : nullptr;
    }
    auto updating = [](const rtl::TObject* o) {
        auto* c = dynamic_cast<const vcl::TComponent*>(o);
        return c && c->ComponentState().Contains(vcl::csUpdating);
    };
    // Items are matched by name without regard to case; no match gives null, which also frees the
    // link.
    if (manager && (updating(manager) || (Owner() && updating(Owner()->Owner())))) {
        for (int i = 0; i < manager->ItemCount(); ++i)
            if (rtl::SameText(manager->Items(i)->Name(), source->Name()))
                return manager->Items(i);
        return nullptr;
    }
    // Otherwise the new link shares the source's item.
    return source;
}

void TdxBarItemLink::Assign(const rtl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TdxBarItemLink*>(source);
    if (!other) {
        vcl::TCollectionItem::Assign(source);
        return;
    }
    // The raw user values are copied before SetItem, since SetItem may create a control that reads
    // them.
    data_ = other->data_;
    userCaption_ = other->userCaption_;
    userGlyph_->Assign(other->userGlyph_.get());
    userPaintStyle_ = other->userPaintStyle_;
    userWidth_ = other->userWidth_;
    // Without an item the link frees itself.
    vcl::TWeakLink<TdxBarItemLink> self(this);
    SetItem(ItemForAssign(other->item_));
    // self is empty once SetItem(null) has freed this link.
    if (!self)
        return;
    // SetUserDefine resets the values the source does not mark and notifies the new control.
    SetUserDefine(other->userDefine_);
    // This copies the source's effective separator, computed in its own collection, not its stored
    // flag.
    SetBeginGroup(other->BeginGroup());
    // While loading or assigning, this lands in loadedVisible_.
    SetVisible(other->visible_);
}

} // namespace bars
