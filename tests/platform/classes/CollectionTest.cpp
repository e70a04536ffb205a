/*
 * Exercises a collection of TColumn items through TColumns, which records every Update and Notify
 * callback in its log so the tests can compare the exact sequence. Items are created by the
 * collection from the item class given to its constructor. Each keeps a fixed ID while its index
 * shifts with inserts and deletes. Items report changes through Changed, which reaches Update
 * unless BeginUpdate calls are outstanding. Assign and SetCollection cover copying and moving
 * items between collections.
 */
#include "platform/classes/Collection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

class TColumn : public TCollectionItem {
    VCL_DECLARE_CLASS(TColumn, TCollectionItem)
    using TCollectionItem::TCollectionItem;

    // Copies the width only from another TColumn; any other source is left to the base class.
    void Assign(const rtl::TPersistent* source) override
    {
        if (auto* c = dynamic_cast<const TColumn*>(source)) {
            width = c->width;
            return;
        }
        TCollectionItem::Assign(source);
    }
    void SetWidth(int w)
    {
        width = w;
        // Changed(false) reports this item alone, which TColumns logs as an update with the item's
        // current index.
        Changed(false);
    }
    int width = 64;
};

class TColumns : public TCollection {
    VCL_DECLARE_CLASS(TColumns, TCollection)
    TColumns()
        : TCollection(TColumn::StaticClass())
    {
    }
    std::vector<std::string> log;

protected:
    void Update(TCollectionItem* item) override
    {
        // A null item means the whole collection changed.
        log.push_back(item ? "update " + std::to_string(item->Index()) : std::string("update all"));
    }
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        // Indexed by the notification's value, so it covers only these three actions.
        static const char* names[] = { "added", "extracting", "deleting" };
        log.push_back(std::string(names[action]) + " " + std::to_string(item->ID()));
    }
};

VCL_IMPLEMENT_CLASS(TColumn)
VCL_IMPLEMENT_CLASS(TColumns)

TEST(CollectionTest, ItemsAreCreatedNumberedMovedAndFreedByTheirCollection)
{
    TOwned<TColumns> columns = MakeOwned<TColumns>();
    auto* first = static_cast<TColumn*>(columns->Add());
    columns->Add();
    // Insert(0) puts the new item first while IDs keep counting: the order becomes third, first,
    // second, with IDs 2, 0, 1.
    auto* third = static_cast<TColumn*>(columns->Insert(0));
    ASSERT_EQ(columns->Count(), 3);
    EXPECT_EQ(columns->Items(0), third);
    EXPECT_EQ(third->ID(), 2);
    EXPECT_EQ(columns->FindItemID(0), first);
    EXPECT_THROW(columns->Items(3), rtl::EListError);

    columns->log.clear();
    // first now sits at index 1, which gives update 1. Delete(1) then removes it, logged with its
    // ID 0 as deleting then extracting, followed by an update of the whole collection.
    first->SetWidth(10);
    columns->Delete(1);
    const std::vector<std::string> expected = { "update 1", "deleting 0", "extracting 0", "update all" };
    EXPECT_EQ(columns->log, expected);
    EXPECT_EQ(columns->Count(), 2);

    // Updates are held back until the last EndUpdate, then reported once.
    columns->log.clear();
    columns->BeginUpdate();
    columns->BeginUpdate();
    // Held back: the inner EndUpdate leaves one BeginUpdate outstanding, so only the outer one
    // reports, and it reports the whole collection rather than update 0.
    third->SetWidth(5);
    columns->EndUpdate();
    columns->EndUpdate();
    EXPECT_EQ(columns->log, std::vector<std::string> { "update all" });
}

TEST(CollectionTest, AssignCopiesEveryItem)
{
    TOwned<TColumns> source = MakeOwned<TColumns>();
    static_cast<TColumn*>(source->Add())->width = 1;
    static_cast<TColumn*>(source->Add())->width = 2;
    TOwned<TColumns> dest = MakeOwned<TColumns>();
    dest->Add();
    // dest's own item is replaced, not kept, so the count matches source's two.
    dest->Assign(source.get());
    ASSERT_EQ(dest->Count(), 2);
    EXPECT_EQ(dest->ItemAs<TColumn>(1)->width, 2);
    EXPECT_EQ(dest->ItemAs<TColumn>(0)->Collection(), dest.get());

    // An item moved to another collection leaves the first one.
    TCollectionItem* moved = dest->Items(0);
    // Moving changes both counts: dest drops to 1 and source grows to 3.
    moved->SetCollection(source.get());
    EXPECT_EQ(dest->Count(), 1);
    EXPECT_EQ(source->Count(), 3);
}

} // namespace
