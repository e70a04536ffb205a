#pragma once

// The base classes that the look-and-feel library and the toolbar and menu framework stand on:
// interface implementers without reference counting, owned persistents, the component base that
// clears weak links to itself, a collection that keeps its items on Assign, owning and open
// lists, and a component that reports the death of the components it watches.
// User-interface thread only.

#include "platform/rtl/Interface.h"
#include "platform/rtl/List.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"

#include <functional>

namespace vcl {
template<class T> class TPublisher;
}

namespace lookandfeel {

// Implements IInterface without reference counting: the object is owned elsewhere.
class TcxIUnknownObject : public rtl::TObject, public virtual rtl::IInterface {
public:
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
};

class TcxInterfacedPersistent : public vcl::TInterfacedPersistent {
    VCL_DECLARE_CLASS(TcxInterfacedPersistent, vcl::TInterfacedPersistent)

    explicit TcxInterfacedPersistent(vcl::TPersistent* owner = nullptr)
        : owner_(owner)
    {
    }
    vcl::TPersistent* GetOwner() const override { return owner_; }

private:
    vcl::TPersistent* owner_;
};

class TcxOwnedPersistent : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TcxOwnedPersistent, vcl::TPersistent)

    explicit TcxOwnedPersistent(vcl::TPersistent* owner = nullptr)
        : owner_(owner)
    {
    }
    vcl::TPersistent* GetOwner() const override { return owner_; }
    vcl::TPersistent* Owner() const noexcept { return owner_; }

private:
    vcl::TPersistent* owner_;
};

class TcxOwnedInterfacedPersistent : public TcxOwnedPersistent, public virtual rtl::IInterface {
    VCL_DECLARE_CLASS(TcxOwnedInterfacedPersistent, TcxOwnedPersistent)

    using TcxOwnedPersistent::TcxOwnedPersistent;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
};

// The library's component base. Weak links to it (cxAddObjectLink) read nullptr once it is
// destroyed. Its three fake component links exist for the form designer and are never stored.
class TcxComponent : public vcl::TComponent {
    VCL_DECLARE_CLASS(TcxComponent, vcl::TComponent)

    explicit TcxComponent(vcl::TComponent* owner);
    ~TcxComponent() override;
    static void Publish(vcl::TPublisher<TcxComponent>& p);

    void Loaded() override;
    void BeforeDestruction() override;

    vcl::TComponent* FakeComponentLink(int index) const { return fakeLinks_[index]; }
    void SetFakeComponentLink(int index, vcl::TComponent*) { (void)index; }

protected:
    // The components the designer should show as linked to this one (the base has none).
    virtual void GetFakeComponentLinks(std::vector<vcl::TComponent*>& list);

private:
    vcl::TComponent* fakeLinks_[3] = {};
};

// Assign keeps the items it has, assigning the source's items to them, and adds or deletes only
// the difference.
class TcxCollection : public vcl::TCollection {
    VCL_DECLARE_CLASS(TcxCollection, vcl::TCollection)

    using vcl::TCollection::TCollection;
    void Assign(const rtl::TPersistent* source) override;
};

// A list of objects it owns: Clear frees every item first.
class TcxObjectList : public rtl::TList {
public:
    ~TcxObjectList() override;
    int Add(rtl::TObject* item) { return TList::Add(item); }
    rtl::TObject* Items(int index) const { return static_cast<rtl::TObject*>(TList::Items(index)); }
    void Clear();
};

// Setting an item beyond the end grows the list to reach it.
class TcxOpenList : public rtl::TList {
public:
    void SetItems(int index, void* item);
};

using TcxFreeNotificationEvent = std::function<void(vcl::TComponent* sender)>;

// Reports, through OnFreeNotification, the destruction of every component added as a sender.
class TcxFreeNotificator : public vcl::TComponent {
    VCL_DECLARE_CLASS(TcxFreeNotificator, vcl::TComponent)

    explicit TcxFreeNotificator(vcl::TComponent* owner)
        : vcl::TComponent(owner)
    {
    }
    void AddSender(vcl::TComponent* sender);
    void RemoveSender(vcl::TComponent* sender);

    TcxFreeNotificationEvent OnFreeNotification;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
};

// The library's start-up and shut-down: the shut-down frees the dialog metrics store and forgets
// every replacement text.
void cxClassesInitialize();
void cxClassesFinalize();

} // namespace lookandfeel
