/*
 * Turns the string list into generated button entries whenever the item's links are listed, and
 * reports the chosen entry back through ItemIndex and the list item's own click.
 * AddListedItemLinks builds the buttons only when none exist and otherwise reuses them by entry
 * number. ClearItemList frees them again, but only once no link uses them. Each button's Tag holds
 * its string's position, which EntryClick copies into itemIndex_. Notification keeps buttons_ free
 * of buttons destroyed elsewhere.
 */
#include "bars/dxBarListItem.h"

#include "bars/dxBarButton.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarListItem)

namespace {

// Entries are numbered 1 to 9, then A to Z; the rest have no accelerator.
constexpr int kNumberedEntries = 9 + 26;

bool IsListSeparator(const std::string& s)
{
    return s == "-";
}

} // namespace

TdxBarListItem::TdxBarListItem(vcl::TComponent* owner)
    : TCustomdxBarContainerItem(owner)
    , items_(std::make_unique<rtl::TStringList>())
{
    items_->OnChange = [this](rtl::TObject*) { ItemsChanged(); };
}

TdxBarListItem::~TdxBarListItem()
{
    items_->OnChange = nullptr;
    // Popping before freeing matters: the free triggers a remove notification, whose erase then
    // finds nothing still in the vector.
    while (!buttons_.empty()) {
        TdxBarButton* button = buttons_.back();
        buttons_.pop_back();
        vcl::Free(button);
    }
}

void TdxBarListItem::Publish(vcl::TPublisher<TdxBarListItem>& p)
{
    using L = TdxBarListItem;
    // Not stored because it is derived from ItemIndex on every read.
    p.Property("DataIndex", &L::DataIndex, &L::SetDataIndex).Stored([](const L&) { return false; });
    p.Property("ItemIndex", &L::ItemIndex, &L::SetItemIndex).Default(-1);
    p.Property("Items", &L::Items, &L::SetItems);
    p.Property("ShowCheck", &L::ShowCheck, &L::SetShowCheck).Default(false);
    p.Property("ShowNumbers", &L::ShowNumbers, &L::SetShowNumbers).Default(true);
}

void TdxBarListItem::SetItems(const rtl::TStringList* items)
{
    items_->Assign(items);
}

void TdxBarListItem::ItemsChanged()
{
    if (!InGetData())
        VisibleChanged();
}

bool TdxBarListItem::InternalActuallyVisible() const
{
    return TCustomdxBarContainerItem::InternalActuallyVisible() || items_->Count() > 0;
}

int TdxBarListItem::DataIndex() const
{
    if (itemIndex_ < 0 || itemIndex_ >= items_->Count())
        return -1;
    // Entries are counted up to the selected string. For {"a","-","b"} with itemIndex_ 2 the count
    // is 2, so the result is 1. With itemIndex_ 1, which is the "-", the result is 0, the same as
    // for "a".
    int entries = 0;
    for (int i = 0; i <= itemIndex_; ++i)
        if (!IsListSeparator(items_->Get(i)))
            ++entries;
    return entries - 1;
}

void TdxBarListItem::SetDataIndex(int v)
{
    int entry = 0;
    // For {"a","-","b"} and v 1, "a" is entry 0 and "b" is entry 1, so itemIndex_ becomes 2.
    for (int i = 0; i < items_->Count(); ++i) {
        if (IsListSeparator(items_->Get(i)))
            continue;
        if (entry == v) {
            itemIndex_ = i;
            return;
        }
        ++entry;
    }
    // No entry has that number: nothing is selected (not a position past the strings).
    itemIndex_ = -1;
}

std::string TdxBarListItem::EntryCaption(int k, const std::string& text) const
{
    if (!showNumbers_ || k >= kNumberedEntries)
        return text;
    // For example, k 0 gives "&1 text", k 9 gives "&A" and k 34 gives "&Z".
    const char number = k < 9 ? static_cast<char>('1' + k) : static_cast<char>('A' + (k - 9));
    return std::string("&") + number + " " + text;
}

void TdxBarListItem::AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* standFor, bool firstTime)
{
    const vcl::TWeakLink<TdxBarListItem> self(this);
    // The base call can end with this item freed; the weak link detects that.
    TCustomdxBarContainerItem::AddListedItemLinks(links, index, standFor, firstTime);
    if (!self || !links)
        return;
    // Buttons are reused from the second listing on. Their caption, check state and enabled state
    // are therefore those set at creation, and an entry k with no matching button gets no link.
    const bool create = buttons_.empty();
    vcl::TComponent* form = BarManager() ? BarManager()->Owner() : Owner();
    int k = 0;
    bool group = false;
    for (int i = 0; i < items_->Count(); ++i) {
        const std::string& s = items_->Get(i);
        if (IsListSeparator(s)) {
            group = true;
            continue;
        }
        TdxBarButton* button = nullptr;
        if (create) {
            button = vcl::Create<TdxBarButton>(form);
            buttons_.push_back(button);
            // The form may free its buttons before it frees the list.
            button->FreeNotification(this);
            button->SetAction(Action());
            if (showCheck_ && i == itemIndex_) {
                button->SetButtonStyle(bsChecked);
                button->SetDown(true);
            }
            button->SetCaption(EntryCaption(k, GetDisplayText(s)));
            // The Tag is the string's position, separators included, not the entry number.
            button->SetTag(i);
            button->SetOnClick([this](rtl::TObject* sender) { EntryClick(sender); });
            button->SetEnabled(StoredEnabled());
        } else if (k < static_cast<int>(buttons_.size())) {
            button = buttons_[static_cast<size_t>(k)];
        }
        if (button) {
            TdxBarItemLink* link = links->Add();
            link->SetIndex(index + k);
            link->SetItem(button);
            link->SetRealItemLink(standFor);
            // The flag is set by a "-" just before this entry, and the first entry always begins a
            // group.
            link->SetBeginGroup(k == 0 || group);
            if (standFor)
                link->Synchronize(standFor);
        }
        group = false;
        ++k;
    }
}

void TdxBarListItem::DeleteListedItemLinks(TdxBarItemLinks* links, int index)
{
    if (!links)
        return;
    for (int i = 0; i < items_->Count(); ++i)
        if (!IsListSeparator(items_->Get(i)) && index < links->Count())
            vcl::Free(links->Items(index));
}

void TdxBarListItem::ClearItemList()
{
    // The first button's link count stands for all of them; buttons still shown by some link
    // survive.
    if (!buttons_.empty() && buttons_.front()->GetLinkCount() == 0)
        while (!buttons_.empty()) {
            TdxBarButton* button = buttons_.back();
            buttons_.pop_back();
            vcl::Free(button);
        }
    TCustomdxBarContainerItem::ClearItemList();
}

void TdxBarListItem::DirectClick()
{
    // A link whose control is active means the list is being opened, not chosen from, so no click
    // runs.
    for (int i = 0; i < GetLinkCount(); ++i)
        if (TdxBarItemLink* link = GetLinks(i); link && link->Control() && link->Control()->IsActive())
            return;
    TCustomdxBarContainerItem::DirectClick();
}

void TdxBarListItem::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TCustomdxBarContainerItem::Notification(component, operation);
    if (operation == vcl::opRemove)
        std::erase(buttons_, component);
}

void TdxBarListItem::EntryClick(rtl::TObject* sender)
{
    auto* button = dynamic_cast<TdxBarButton*>(sender);
    if (!button)
        return;
    // Choosing an entry sets itemIndex_ to its string position before the list's own click runs.
    itemIndex_ = static_cast<int>(button->Tag());
    DirectClick();
}

} // namespace bars
