#pragma once

// Collections whose items are components (so the form designer can select and stream them as
// children of the parent component). An item finds its collection through its parent component;
// every change reaches OnChange with the item (nullptr for all) and what happened.
// User-interface thread only.

#include "platform/classes/Component.h"

#include <functional>
#include <vector>

namespace lookandfeel {

enum TcxComponentCollectionNotification { ccnAdded, ccnChanged, ccnExtracting, ccnExtracted, ccnDeleting };

class TcxComponentCollection;

class TcxComponentCollectionItem : public vcl::TComponent {
    VCL_DECLARE_CLASS(TcxComponentCollectionItem, vcl::TComponent)

    explicit TcxComponentCollectionItem(vcl::TComponent* owner);
    // Leaves its collection.
    ~TcxComponentCollectionItem() override;

    TcxComponentCollection* Collection() const noexcept { return collection_; }
    int ID() const noexcept { return id_; }
    int Index() const;
    virtual void SetIndex(int index);
    virtual void SetCollection(TcxComponentCollection* collection);
    virtual std::string GetDisplayName() const { return Name(); }

    bool HasParent() const override { return true; }
    vcl::TComponent* GetParentComponent() const override;
    // Joins the collection that the parent component holds for items of this kind.
    void SetParentComponent(vcl::TComponent* parent) override;

protected:
    virtual TcxComponentCollection* GetCollectionFromParent(vcl::TComponent* parent) = 0;
    // Reports this item (or, with allItems, every item) as changed, unless it is being destroyed.
    void Changed(bool allItems);

private:
    friend class TcxComponentCollection;
    TcxComponentCollection* collection_ = nullptr;
    int id_ = 0;
};

using TcxComponentCollectionChangeEvent = std::function<void(
    rtl::TObject* sender, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)>;

class TcxComponentCollection : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TcxComponentCollection, vcl::TPersistent)

    // itemClass: a TcxComponentCollectionItem class created with an owner.
    TcxComponentCollection(vcl::TComponent* parentComponent, vcl::TClass itemClass);
    ~TcxComponentCollection() override;

    // Copies another collection's items (new items, each assigned from its source).
    void Assign(const rtl::TPersistent* source) override;

    TcxComponentCollectionItem* Add();
    TcxComponentCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TcxComponentCollectionItem* Items(int index) const;
    int IndexOf(const TcxComponentCollectionItem* item) const;
    TcxComponentCollectionItem* FindItemByID(int id) const;

    virtual void BeginUpdate() { ++updateCount_; }
    // Closes one level; when forced, reports a change of all items (once no level is open).
    virtual void EndUpdate(bool forceUpdate = true);
    int UpdateCount() const noexcept { return updateCount_; }

    vcl::TComponent* ParentComponent() const noexcept { return parentComponent_; }
    vcl::TClass ItemClass() const noexcept { return itemClass_; }
    vcl::TPersistent* GetOwner() const override { return parentComponent_; }

    TcxComponentCollectionChangeEvent OnChange;

protected:
    virtual void Notify(TcxComponentCollectionItem*, TcxComponentCollectionNotification) { }
    virtual void SetItemName(TcxComponentCollectionItem*) { }
    virtual void Update(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);
    void Changed(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);

private:
    friend class TcxComponentCollectionItem;
    void InsertItem(TcxComponentCollectionItem* item);
    void RemoveItem(TcxComponentCollectionItem* item);

    vcl::TClass itemClass_;
    std::vector<TcxComponentCollectionItem*> items_;
    int nextId_ = 0;
    vcl::TComponent* parentComponent_;
    int updateCount_ = 0;
};

} // namespace lookandfeel
