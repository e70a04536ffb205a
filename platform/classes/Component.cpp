/*
 * Manages the ownership tree of components and their free-notification links. A component joins
 * its owner in the constructor, is announced with opInsert from AfterConstruction, and on
 * destruction marks its subtree as destroying, tells its partners, frees what it owns last first
 * and leaves its owner, which hears opRemove. Notification fans out from an owner to everything it
 * owns. Names must be identifiers, unique among an owner's components without regard to case. The
 * file also keeps the loading flags the form reader sets and the streamed event names the writer
 * reads back.
 */
#include "platform/classes/Component.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/BasicAction.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Consts.h"
#include "platform/classes/FormStream.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TComponent)

void TComponent::Publish(TPublisher<TComponent>& p)
{
    p.Property("Name", &TComponent::Name, &TComponent::SetName);
    p.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

bool IsValidIdent(std::string_view ident)
{
    // Only ASCII letters, digits and underscores count, so a name holding any other byte is
    // rejected.
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (ident.empty() || !alpha(ident[0]))
        return false;
    return std::all_of(
        ident.begin() + 1, ident.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent* owner)
{
    // Joins the owner's list at once, so that an owner frees it even if creation stops half way;
    // the owner hears of it (opInsert) from AfterConstruction, when the component is whole.
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // The order matters: the whole subtree is marked destroying before anyone is told, partners
    // hear opRemove while this object is still linked, owned components are freed next, and only
    // then does the owner drop this one.
    ExpireWeakLinks();
    Destroying();
    RemoveFreeNotifications();
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::AfterConstruction()
{
    TPersistent::AfterConstruction();
    // announced_ makes opInsert happen once; InsertComponent checks the same flag, so a finished
    // component moved to a new owner is announced there at once.
    if (owner_ && !announced_) {
        announced_ = true;
        owner_->Notification(this, opInsert);
    }
}

void TComponent::BeforeDestruction()
{
    // Skipped when Destroying already ran, e.g. because an owner marked its whole subtree.
    if (!state_.Contains(csDestroying))
        Destroying();
    TPersistent::BeforeDestruction();
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        rtl::ThrowListIndexError(index);
    return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int index)
{
    if (!owner_)
        return;
    auto& list = owner_->components_;
    const int current = ComponentIndex();
    if (current < 0)
        return;
    // The target is clamped into range: with three components, 10 becomes 2 and -1 becomes 0. A
    // reorder sends no notification.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

TComponent* TComponent::FindNestedComponent(std::string_view path) const
{
    const TComponent* at = this;
    while (at) {
        // Each segment is looked up among the components owned by the previous match:
        // "Frame1.Dock1" finds Frame1 here, then Dock1 owned by Frame1. A missing link makes `at`
        // null and the loop ends with nullptr.
        const size_t dot = path.find('.');
        TComponent* next = at->FindComponent(path.substr(0, dot));
        if (dot == std::string_view::npos)
            return next;
        at = next;
        path.remove_prefix(dot + 1);
    }
    return nullptr;
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (rtl::SameText(c->name_, name))
            return c;
    return nullptr;
}

void TComponent::SetName(const std::string& newName)
{
    // Only an exact match returns here; a change of case goes on to validation, which lets it
    // through because the names compare equal without case.
    if (name_ == newName)
        return;
    if (!newName.empty() && !IsValidIdent(newName))
        throw rtl::EComponentError(rtl::Format(msg::InvalidName, { newName }));
    // The owner checks against its other components; a component with no owner checks its own
    // owned components, so an ownerless component cannot take a name one of its components already
    // has.
    if (owner_)
        owner_->ValidateRename(this, name_, newName);
    else
        ValidateRename(nullptr, name_, newName);
    ChangeName(newName);
}

void TComponent::ValidateRename(TComponent* component, const std::string& curName, const std::string& newName)
{
    // Inline components, empty names and case-only renames skip the check; otherwise a name
    // already in this owner's list raises EComponentError.
    if ((!component || !component->state_.Contains(csInline)) && !newName.empty()
        && !rtl::SameText(curName, newName) && FindComponent(newName))
        throw rtl::EComponentError(rtl::Format(msg::DuplicateName, { newName }));
}

void TComponent::ValidateContainer(TComponent* component)
{
    // The roles swap here: the child's ValidateContainer asks the prospective owner's
    // ValidateInsert, which may raise to refuse the child.
    component->ValidateInsert(this);
}

void TComponent::ValidateInsert(TComponent*) { }

void TComponent::Insert(TComponent* component)
{
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::Remove(TComponent* component)
{
    std::erase(components_, component);
    component->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Both checks run before the component is taken from its old owner, so a refused or clashing
    // component stays where it was.
    component->ValidateContainer(this);
    ValidateRename(component, std::string(), component->name_);
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    Insert(component);
    if (state_.Contains(csDesigning))
        component->SetDesigning(true);
    // A component that asked for free notifications before is linked with its new owner too.
    if (component->state_.Contains(csFreeNotification))
        component->FreeNotification(this);
    // A component still being built is announced by its AfterConstruction.
    if (component->announced_)
        Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // An empty new name never clashes in the base check; the call lets an overriding
    // ValidateRename see the removal.
    ValidateRename(component, component->name_, std::string());
    Notification(component, opRemove);
    Remove(component);
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* instance = components_.back();
        // Only components flagged for free notification go through RemoveComponent and its
        // opRemove broadcast to the owner and its components; the rest are unlinked silently
        // before Free.
        if (instance->state_.Contains(csFreeNotification))
            RemoveComponent(instance);
        else
            Remove(instance);
        Free(instance);
    }
}

void TComponent::Destroying()
{
    // The flag stops the recursion from revisiting a subtree and keeps BeforeDestruction from
    // running it a second time.
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Components with one common owner are not put in each other's lists; only the flag is set.
    // The find check ends the mutual call: A adds B and asks B, B adds A and asks A, and A,
    // already holding B, stops.
    if (!owner_ || component->owner_ != owner_) {
        if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
            freeNotifies_.push_back(component);
            component->FreeNotification(this);
        }
    }
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), component);
    if (it == freeNotifies_.end())
        return;
    freeNotifies_.erase(it);
    // The partner unlinks this one in turn; its own lookup fails on the return call, so the
    // recursion stops after one round.
    component->RemoveFreeNotification(this);
}

void TComponent::RemoveFreeNotifications()
{
    // Partners are told last first; each answer normally removes the pair, and a partner whose
    // Notification forgot its inherited call is unlinked here so the loop always ends.
    while (!freeNotifies_.empty()) {
        TComponent* partner = freeNotifies_.back();
        partner->Notification(this, opRemove);
        if (!freeNotifies_.empty() && freeNotifies_.back() == partner) {
            freeNotifies_.pop_back();
            std::erase(partner->freeNotifies_, this);
        }
    }
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // For opRemove the base drops the free-notification pair, so an override that calls the
    // inherited version unlinks the dying partner.
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // Handlers may free components of this owner: walk by index and re-check the bound.
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        if (i >= ComponentCount())
            continue;
        components_[static_cast<size_t>(i)]->Notification(component, operation);
    }
}

bool TComponent::ExecuteAction(TBasicAction* action)
{
    // A null action, or one that does not handle this component, returns false without running
    // anything.
    if (!action || !action->HandlesTarget(this))
        return false;
    action->ExecuteTarget(this);
    return true;
}

bool TComponent::UpdateAction(TBasicAction* action)
{
    if (!action || !action->HandlesTarget(this))
        return false;
    action->UpdateTarget(this);
    return true;
}

void TComponent::ReadState(TFormReader& reader)
{
    // ReadData applies the properties and children of the resource text the reader is currently
    // on.
    reader.ReadData(this);
}

void TComponent::Loaded()
{
    // Only the loading flag is cleared here; the reader clears csReading itself.
    state_.Exclude(csLoading);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) { }

void TComponent::SetChildOrder(TComponent*, int) { }

std::string TComponent::GetNamePath() const
{
    // Only the component's own name, not its owner's path, so a collection owned by an unnamed
    // component gets a path of just its property name.
    return name_;
}

void TComponent::SetLoading(bool loading)
{
    if (loading)
        state_.Include(csLoading);
    else
        state_.Exclude(csLoading);
}

void TComponent::SetReading(bool reading)
{
    if (reading)
        state_.Include(csReading);
    else
        state_.Exclude(csReading);
}

void TComponent::SetDesigning(bool designing, bool setChildren)
{
    if (designing)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    // The change goes down the whole owned subtree unless setChildren is false.
    if (setChildren)
        for (TComponent* c : components_)
            c->SetDesigning(designing, true);
}

void TComponent::SetSubComponent(bool value)
{
    if (value)
        style_.Include(csSubComponent);
    else
        style_.Exclude(csSubComponent);
}

void TComponent::SetStreamedEvent(const std::string& path, const std::string& method)
{
    // Paths compare without case, so rebinding "OnClick" replaces an earlier "onclick" entry
    // rather than adding a second one.
    for (auto& e : streamedEvents_)
        if (rtl::SameText(e.first, path)) {
            e.second = method;
            return;
        }
    streamedEvents_.emplace_back(path, method);
}

const std::string* TComponent::StreamedEvent(std::string_view path) const
{
    // The returned pointer refers into the vector and holds only until a later SetStreamedEvent
    // appends an entry.
    for (const auto& e : streamedEvents_)
        if (rtl::SameText(e.first, path))
            return &e.second;
    return nullptr;
}

void TComponent::Updating()
{
    state_.Include(csUpdating);
}

void TComponent::Updated()
{
    state_.Exclude(csUpdating);
}

} // namespace vcl
