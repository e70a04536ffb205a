#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/classes/Create.h"
#include "platform/classes/Events.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/Set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Components: named objects owned by another component. An owner frees what it owns (last
// created first); components that care about each other's death ask for free notification.
namespace vcl {

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
using TComponentState = TSet<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem>;

class TBasicAction;
class TComponent;
class TFormReader;
using TGetChildProc = std::function<void(TComponent* child)>;

// True for a valid identifier: a letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view ident);

class TComponent : public TPersistent {
    VCL_DECLARE_CLASS(TComponent, TPersistent)

    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    static void Publish(TPublisher<TComponent>& p);

    // Announces the component to its owner (Notification opInsert) once it is whole.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TComponent* Owner() const noexcept { return owner_; }
    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    // Raises EListError for an index out of range.
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    void SetComponentIndex(int index);
    // The owned component of that name (compared without regard to case), or nullptr.
    TComponent* FindComponent(std::string_view name) const;
    // A component owned further down by name path ("Frame1.Dock1": Dock1 owned by Frame1, owned
    // by this one); nullptr when a link is missing or the path is empty.
    TComponent* FindNestedComponent(std::string_view path) const;

    const std::string& Name() const noexcept { return name_; }
    // Raises EComponentError for an invalid name or one the owner already has.
    virtual void SetName(const std::string& newName);

    intptr_t Tag() const noexcept { return tag_; }
    void SetTag(intptr_t tag) noexcept { tag_ = tag; }

    TComponentState ComponentState() const noexcept { return state_; }
    TComponentStyle ComponentStyle() const noexcept { return style_; }

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last one first.
    void DestroyComponents();
    // Marks this component and everything it owns as being destroyed.
    void Destroying();

    // Both components are told (Notification opRemove) when the other one is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Told about components joining or leaving the owner (and about free-notification partners
    // dying). The base forwards it to every owned component.
    virtual void Notification(TComponent* component, TOperation operation);
    // Called on every component of a form resource once all of it has been read.
    virtual void Loaded();
    // Reads what a form resource gives this component (its properties, then its children), once
    // per resource that describes it; a component that wants to know overrides it and calls the
    // base.
    virtual void ReadState(TFormReader& reader);

    // The component that streams this one as its child (a control's parent), if any.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) { }
    // The components written as children of this one; the base writes the components it owns
    // when it is the root.
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual void SetChildOrder(TComponent* child, int order);

    std::string GetNamePath() const override;
    TPersistent* GetOwner() const override { return owner_; }

    // Loading state, set by the form-resource reader around reading and Loaded.
    void SetLoading(bool loading);
    void SetReading(bool reading);
    void SetDesigning(bool designing, bool setChildren = true);
    void SetSubComponent(bool value);

    virtual void Updating();
    virtual void Updated();

    // The component as the target of an action that runs or updates on whatever it is given:
    // true when the action handles this component (it then ran ExecuteTarget / UpdateTarget).
    virtual bool ExecuteAction(TBasicAction* action);
    virtual bool UpdateAction(TBasicAction* action);

    // The published methods a form resource bound to this component's events (by property path),
    // so that writing the component gives the same text back.
    void SetStreamedEvent(const std::string& path, const std::string& method);
    const std::string* StreamedEvent(std::string_view path) const;

protected:
    virtual void ValidateRename(
        TComponent* component, const std::string& curName, const std::string& newName);
    virtual void ValidateContainer(TComponent* component);
    virtual void ValidateInsert(TComponent* component);
    void ChangeName(const std::string& newName) { name_ = newName; }
    void SetComponentState(TComponentState state) noexcept { state_ = state; }

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void RemoveFreeNotifications();

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    std::string name_;
    std::vector<std::pair<std::string, std::string>> streamedEvents_;
    intptr_t tag_ = 0;
    TComponentState state_;
    TComponentStyle style_ { csInheritable };
    bool announced_ = false;
};

} // namespace vcl
