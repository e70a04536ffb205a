#pragma once

// The categories of a bar manager: a string list of category names in which each line's object is
// the category's visibility record (created on first need). An item's category is an index into
// this list, so inserting, deleting, exchanging and moving a category renumbers the items of every
// category that shifts; deleting a category frees its items, and a list left empty gets the
// default category again. The two visibility settings stream with the names as "ItemsVisibles" and
// "Visibles".
//
// User-interface thread only. Owned by the manager, which it calls back for items and visibility.

#include "bars/dxBarItem.h"
#include "platform/rtl/StringList.h"
#include "platform/classes/Persistent.h"

#include <functional>

namespace rtl {
class TReader;
}

namespace bars {

class TdxBarManager;

struct TdxBarCategoryData : rtl::TObject {
    // What the category's items were last set to as a whole.
    TdxBarItemVisible ItemsVisible = ivAlways;
    // Set while the manager loads; applied when loading ends.
    TdxBarItemVisible LoadedItemsVisible = ivAlways;
    // Listed in the customizing dialog.
    bool Visible = true;
};

// A string list and, for the streaming of its two extra values, a persistent of the class
// framework.
class TdxBarManagerCategories : public rtl::TStringList, public vcl::TPersistent {
public:
    // Adds the default category unless the manager is loading.
    explicit TdxBarManagerCategories(TdxBarManager* manager);
    ~TdxBarManagerCategories() override;

    std::string ClassName() const override { return "TdxBarManagerCategories"; }
    TdxBarManager* BarManager() const { return manager_; }

    // The category's record, or null when it has none (or the index is out of range).
    TdxBarCategoryData* Data(int index) const;
    // The category's record, made when missing; null only for an index out of range.
    TdxBarCategoryData* NeedData(int index);

    // Names only: the records of this list are kept, those of a source list are copied.
    void Assign(const rtl::TPersistent* source) override;
    // Frees the category's items, renumbers the later ones; an emptied list gets "Default".
    void Delete(int index) override;
    // Inserting at an existing position renumbers the items from there on; a position outside
    // 0 .. Count() is ignored.
    void InsertObject(int index, std::string s, rtl::TObject* object) override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;

protected:
    void DefineProperties(vcl::TFiler& filer) override;

private:
    // Gives every item of category `from` the number `to` (stored directly, no notifications).
    void Renumber(int from, int to);
    void AddDefault();
    bool HasNonDefaultVisibility() const;
    // Reads a streamed list of one value per category in one update; values past the last
    // category are read and dropped.
    void ReadPerCategory(rtl::TReader& reader, const std::function<void(rtl::TReader&, int)>& readOne);

    TdxBarManager* manager_;
    bool moving_ = false;
};

} // namespace bars
