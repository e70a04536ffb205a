/*
 * Keeps a list item's strings as a most-recent-first list. AddItem moves a known entry (found by
 * text, else by object) to index 0 or inserts a new one there, and CheckItemCount trims from the
 * end after an insertion, a change of the limit or loading. DirectClick decides before the
 * inherited click whether an entry was chosen and remembers its text. Afterwards it removes that
 * text only when the item still exists, RemoveItemOnClick is set and the manager is not
 * customizing. Display texts get the inherited formatting first and are then shortened.
 */
#include "barsextra/dxBarMRUListItem.h"

#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "barsextra/dxBarExtItems.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"

#include <optional>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarMRUListItem)

TdxBarMRUListItem::TdxBarMRUListItem(vcl::TComponent* owner)
    : TdxBarListItem(owner)
{
}

void TdxBarMRUListItem::Publish(vcl::TPublisher<TdxBarMRUListItem>& p)
{
    using M = TdxBarMRUListItem;
    // These defaults match the field initializers maxItemCount_ = 5 and removeItemOnClick_ =
    // false.
    p.Property("MaxItemCount", &M::MaxItemCount, &M::SetMaxItemCount).Default(5);
    p.Property("RemoveItemOnClick", &M::RemoveItemOnClick, &M::SetRemoveItemOnClick).Default(false);
}

void TdxBarMRUListItem::SetMaxItemCount(int v)
{
    // For example -3 is stored as 0, which CheckItemCount treats as no limit, so a negative value
    // never trims the list.
    v = std::max(v, 0);
    if (v == maxItemCount_)
        return;
    maxItemCount_ = v;
    CheckItemCount();
}

void TdxBarMRUListItem::CheckItemCount()
{
    // 0 means any number of entries.
    if (maxItemCount_ == 0)
        return;
    // Deletes from the end, where the oldest entries are: with 8 entries and a limit of 5, indices
    // 7, 6 and 5 go.
    while (Items()->Count() > maxItemCount_)
        Items()->Delete(Items()->Count() - 1);
}

void TdxBarMRUListItem::Loaded()
{
    TdxBarListItem::Loaded();
    CheckItemCount();
}

void TdxBarMRUListItem::AddItem(const std::string& text, rtl::TObject* object)
{
    // A text match wins; the object is searched only when no text matches and the object is
    // non-null.
    int i = Items()->IndexOf(text);
    if (i < 0 && object)
        i = Items()->IndexOfObject(object);
    if (i >= 0) {
        // Moving keeps the count unchanged, so no trimming is needed.
        Items()->Move(i, 0);
        return;
    }
    Items()->InsertObject(0, text, object);
    CheckItemCount();
}

void TdxBarMRUListItem::RemoveItem(const std::string& text, rtl::TObject* object)
{
    if (text.empty() && !object)
        return; // would match the first entry without an object
    // A non-empty text is the only key and the object is then ignored; when nothing is found,
    // nothing happens.
    const int i = !text.empty() ? Items()->IndexOf(text) : Items()->IndexOfObject(object);
    if (i >= 0)
        Items()->Delete(i);
}

std::string TdxBarMRUListItem::GetDisplayText(const std::string& s) const
{
    return GetShortenedDisplayText(TdxBarListItem::GetDisplayText(s));
}

bool TdxBarMRUListItem::EntryChosen() const
{
    // While one of the list's own rows is active the click only opens the list.
    for (int i = 0; i < GetLinkCount(); ++i)
        if (TdxBarItemLink* link = GetLinks(i); link && link->Control() && link->Control()->IsActive())
            return false;
    // Also reached when the item has no links.
    return true;
}

void TdxBarMRUListItem::DirectClick()
{
    // Read before the inherited click runs, so it reflects the controls as they were at the press.
    const bool chosen = EntryChosen();
    // The handler may edit the list: what is removed afterwards is the text chosen now, found
    // again by its text, not whatever then stands at ItemIndex.
    std::optional<std::string> text;
    // ItemIndex may be -1 or past the end; then no text is kept, nothing is deleted, and ItemIndex
    // is still reset below.
    if (chosen && ItemIndex() >= 0 && ItemIndex() < Items()->Count())
        text = Items()->Get(ItemIndex());
    // Detects whether the click handler destroyed the item; if so, no member may be touched
    // afterwards.
    const vcl::TWeakLink<TdxBarMRUListItem> self(this);
    TdxBarListItem::DirectClick();
    if (!self || !chosen)
        return;
    TdxBarManager* manager = BarManager();
    // While the bars are customized, clicks leave the list as it is.
    if (!removeItemOnClick_ || (manager && manager->GetIsCustomizing()))
        return;
    if (text) {
        if (const int i = Items()->IndexOf(*text); i >= 0)
            Items()->Delete(i);
    }
    // The selection is cleared even when the remembered text is no longer in the list.
    SetItemIndex(-1);
}

} // namespace barsextra
