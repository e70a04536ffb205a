#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/classes/Create.h"
#include "platform/classes/Persistent.h"

#include <string>
#include <vector>

// Collections: an ordered list of items of one class, each item knowing its collection. Items are
// created by the collection (Add, Insert) through the item class's factory and freed by it.
namespace vcl {

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
    VCL_DECLARE_CLASS(TCollectionItem, TPersistent)

    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const noexcept { return collection_; }
    // Moves the item to another collection (or out of any with nullptr).
    virtual void SetCollection(TCollection* collection);
    int Index() const;
    virtual void SetIndex(int index);
    // A number unique within the collection, kept when items move.
    int ID() const noexcept { return id_; }
    std::string DisplayName() const { return GetDisplayName(); }
    virtual std::string GetDisplayName() const;
    virtual void SetDisplayName(const std::string& value);
    std::string GetNamePath() const override;
    TPersistent* GetOwner() const override;

protected:
    // Tells the collection that this item (or, with allItems, every item) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
    VCL_DECLARE_CLASS(TCollection, TPersistent)

    // `itemClass` must be a TCollectionItem class constructible from its collection.
    explicit TCollection(TClass itemClass);
    ~TCollection() override;

    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    void Exchange(int index1, int index2);
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    // Raises EListError for an index out of range.
    TCollectionItem* Items(int index) const;
    template<class I> I* ItemAs(int index) const { return static_cast<I*>(Items(index)); }
    TCollectionItem* FindItemID(int id) const;
    TClass ItemClass() const noexcept { return itemClass_; }

    void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const noexcept { return updateCount_; }

    // Copies a collection's items: clears this one and adds one item per source item, each
    // assigned from its source.
    void Assign(const rtl::TPersistent* source) override;
    std::string GetNamePath() const override;
    // The name of the property that holds this collection, used in name paths.
    void SetPropName(std::string name) { propName_ = std::move(name); }

protected:
    // Called after a change, with the item that changed or nullptr for the whole collection;
    // held back while updating.
    virtual void Update(TCollectionItem* item);
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    virtual void SetItemName(TCollectionItem* item);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);

    TClass itemClass_;
    std::vector<TCollectionItem*> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
    std::string propName_;
};

// A collection whose owner is given (streaming walks up to it for name paths).
class TOwnedCollection : public TCollection {
    VCL_DECLARE_CLASS(TOwnedCollection, TCollection)

    TOwnedCollection(TPersistent* owner, TClass itemClass)
        : TCollection(itemClass)
        , owner_(owner)
    {
    }
    TPersistent* GetOwner() const override { return owner_; }

private:
    TPersistent* owner_;
};

} // namespace vcl
