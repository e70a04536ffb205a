#pragma once

// The recent-entries list: a list item whose texts are kept newest first, at most MaxItemCount of
// them (0: any number). Long entries show shortened with a path ellipsis; with RemoveItemOnClick
// an entry is dropped from the list once its click has run (not while the bars are customized).
// Its control is the plain container control.
//
// User-interface thread only.

#include "bars/dxBarListItem.h"

#include <string>

namespace barsextra {

class TdxBarMRUListItem : public bars::TdxBarListItem {
    VCL_DECLARE_CLASS(TdxBarMRUListItem, bars::TdxBarListItem)

    explicit TdxBarMRUListItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarMRUListItem>& p);

    int MaxItemCount() const { return maxItemCount_; }
    // A negative count is stored as 0.
    void SetMaxItemCount(int v);
    bool RemoveItemOnClick() const { return removeItemOnClick_; }
    void SetRemoveItemOnClick(bool v) { removeItemOnClick_ = v; }

    // Moves an entry with this text (or, when none has it, this object) to the top; otherwise
    // inserts a new one there and drops the oldest beyond MaxItemCount.
    void AddItem(const std::string& text, rtl::TObject* object);
    // Deletes the entry with this text (with an empty text: with this object).
    void RemoveItem(const std::string& text, rtl::TObject* object);

    std::string GetDisplayText(const std::string& s) const override;
    void DirectClick() override;
    // Entries read from a form beyond MaxItemCount are dropped, whichever came first.
    void Loaded() override;

private:
    void CheckItemCount();
    // An entry was chosen (not the list's own row opened).
    bool EntryChosen() const;

    int maxItemCount_ = 5;
    bool removeItemOnClick_ = false;
};

} // namespace barsextra
