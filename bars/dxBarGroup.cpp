/*
 * Keeps a bar manager's group: a list of items and other groups that take one Enabled or Visible
 * value together. Add admits only items and groups, rejects a group that would make a cycle, and
 * asks each member for a free notification so that Notification drops a member when it is freed.
 * SetEnabled and SetVisible store the value and then pass it to every member through ForMembers,
 * under the manager's update lock. Members are streamed as the list of their names; the reader
 * keeps the names in loadedNames_, and Loaded looks them up on the form and adds them.
 */
#include "bars/dxBarGroup.h"

#include "bars/BarCustomizing.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarStrs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Form.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarGroup)

TdxBarGroup::TdxBarGroup(vcl::TComponent* owner)
    : vcl::TComponent(owner)
{
}

void TdxBarGroup::SetName(const std::string& newName)
{
    // An unchanged name is ignored, so the customizing dialog is not told of a rename that did not
    // happen.
    if (newName == Name())
        return;
    vcl::TComponent::SetName(newName);
    // A name set while loading comes from the resource, so it is not reported as a rename.
    if (!ComponentState().Contains(vcl::csLoading))
        dxBarCustomizingGroupRenamed(this);
}

TdxBarGroup::~TdxBarGroup()
{
    // The group leaves its manager's list, and each member stops notifying it, so no member later
    // calls Notification on a freed group.
    if (barManager_)
        barManager_->RemoveGroup(this);
    for (vcl::TComponent* member : members_)
        member->RemoveFreeNotification(this);
}

void TdxBarGroup::Publish(vcl::TPublisher<TdxBarGroup>& p)
{
    using G = TdxBarGroup;
    p.Property("Enabled", &G::Enabled, &G::SetEnabled).Default(true);
    p.Property("Visible", &G::Visible, &G::SetVisible).Default(ivAlways);
}

template<class F> void TdxBarGroup::ForMembers(F&& f)
{
    // When quiet (loading, destroying or no manager), the lock is left as it is and members are
    // set directly.
    const bool quiet = ComponentState().Contains(vcl::csLoading)
        || ComponentState().Contains(vcl::csDestroying) || !barManager_;
    const bool saved = barManager_ ? barManager_->LockUpdate() : false;
    if (!quiet)
        barManager_->SetLockUpdate(true);
    // The lock is restored even if a setter throws. A nested group saves true and restores true,
    // so the outer lock stays on until the outermost walk ends.
    rtl::ScopeExit restoreLock([&] {
        if (!quiet)
            barManager_->SetLockUpdate(saved);
    });
    // A member's setter may free nothing, but copying keeps the walk safe all the same.
    const std::vector<vcl::TComponent*> members = members_;
    for (vcl::TComponent* member : members) {
        // The generic callback is called with the member's own type, so an item's setter or a
        // group's setter runs; a member group repeats the walk over its own members.
        if (auto* item = dynamic_cast<TdxBarItem*>(member))
            f(item);
        else if (auto* group = dynamic_cast<TdxBarGroup*>(member))
            f(group);
    }
}

namespace {

// Runs the change of every member under the manager's update lock, so that the bars lay out once;
// an open quick customizing window is laid out as its entries change.
template<class F> void UnderUpdateLock(TdxBarManager* manager, bool lock, F&& change)
{
    // Without a manager, or when the caller asks for no lock, the change runs directly.
    if (!manager || !lock) {
        change();
        return;
    }
    const bool saved = manager->LockUpdate();
    manager->SetLockUpdate(true);
    rtl::ScopeExit restore([manager, saved] { manager->SetLockUpdate(saved); });
    change();
}

} // namespace

void TdxBarGroup::SetEnabled(bool v)
{
    enabled_ = v;
    // The value is stored before the members change. The lock is taken only when the group is
    // neither loading nor dying and ActiveQuickControl returns null.
    const bool settled = !ComponentState().Contains(vcl::csLoading) && !ComponentState().Contains(vcl::csDestroying);
    UnderUpdateLock(barManager_, settled && !ActiveQuickControl(),
        [this, v] { ForMembers([v](auto* member) { member->SetEnabled(v); }); });
}

void TdxBarGroup::SetVisible(TdxBarItemVisible v)
{
    visible_ = v;
    const bool settled = !ComponentState().Contains(vcl::csLoading) && !ComponentState().Contains(vcl::csDestroying);
    // Unlike SetEnabled, the lock here does not depend on ActiveQuickControl.
    UnderUpdateLock(barManager_, settled, [this, v] { ForMembers([v](auto* member) { member->SetVisible(v); }); });
}

vcl::TComponent* TdxBarGroup::Items(int index) const
{
    // Returns null out of range: with 3 members, index 3 or -1 gives null.
    if (index < 0 || index >= Count())
        return nullptr;
    return members_[static_cast<size_t>(index)];
}

int TdxBarGroup::IndexOf(const vcl::TComponent* component) const
{
    const auto it = std::find(members_.begin(), members_.end(), component);
    // Returns the first position, or -1 when the component is not a member.
    return it == members_.end() ? -1 : static_cast<int>(it - members_.begin());
}

bool TdxBarGroup::Contains(const TdxBarGroup* group) const
{
    // The search goes depth-first through member groups. It ends because Add refuses any group
    // that would close a cycle.
    if (group == this)
        return true;
    for (vcl::TComponent* member : members_)
        if (auto* inner = dynamic_cast<TdxBarGroup*>(member); inner && inner->Contains(group))
            return true;
    return false;
}

void TdxBarGroup::Add(vcl::TComponent* component)
{
    // Null and repeats are ignored, so each component appears at most once through Add.
    if (!component || IndexOf(component) >= 0)
        return;
    auto* group = dynamic_cast<TdxBarGroup*>(component);
    if (!group && !dynamic_cast<TdxBarItem*>(component))
        return;
    // Example: A holds B, and B.Add(A) runs A.Contains(B), which is true, so it throws. Adding a
    // group to itself throws too, because Contains(this) is true.
    if (group && group->Contains(this))
        throw rtl::Exception(dxBarStr(dxSBAR_RECURSIVEGROUPS));
    members_.push_back(component);
    // Registering for free notification lets Notification erase this member when it is freed.
    component->FreeNotification(this);
}

void TdxBarGroup::Delete(int index)
{
    vcl::TComponent* member = Items(index);
    // An index out of range, including the -1 that Remove passes for a non-member, does nothing.
    if (!member)
        return;
    members_.erase(members_.begin() + index);
    // The notification is kept while another copy of the member is still in the list.
    if (IndexOf(member) < 0)
        member->RemoveFreeNotification(this);
}

void TdxBarGroup::Move(int curIndex, int newIndex)
{
    // Out-of-range or equal indices are ignored. Example: Move(0, 2) on [a, b, c] erases a, giving
    // [b, c], then inserts it at 2, giving [b, c, a].
    if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex)
        return;
    vcl::TComponent* member = members_[static_cast<size_t>(curIndex)];
    members_.erase(members_.begin() + curIndex);
    members_.insert(members_.begin() + newIndex, member);
}

void TdxBarGroup::Remove(vcl::TComponent* component)
{
    Delete(IndexOf(component));
}

int TdxBarGroup::Index() const
{
    // A linear search of the manager's list; -1 when the group has no manager or is not in the
    // list.
    if (!barManager_)
        return -1;
    for (int i = 0; i < barManager_->GroupCount(); ++i)
        if (barManager_->Groups(i) == this)
            return i;
    return -1;
}

void TdxBarGroup::SetIndex(int index)
{
    // Without a manager, setting the index does nothing.
    if (barManager_)
        barManager_->MoveGroup(this, index);
}

vcl::TComponent* TdxBarGroup::GetParentComponent() const
{
    return barManager_;
}

void TdxBarGroup::SetParentComponent(vcl::TComponent* parent)
{
    // A parent that is not a bar manager is ignored.
    if (auto* manager = dynamic_cast<TdxBarManager*>(parent))
        manager->AddGroup(this);
}

void TdxBarGroup::Loaded()
{
    vcl::TComponent::Loaded();
    // Null when no Items list was read, as for a group saved with no members.
    if (!loadedNames_)
        return;
    // Names are looked up on the form, which holds the items and groups of the manager.
    vcl::TComponent* form = barManager_ ? static_cast<vcl::TComponent*>(barManager_->MainForm()) : Owner();
    // Moving the list out frees it on every return, and a later Loaded finds nothing to add.
    std::unique_ptr<std::vector<std::string>> names = std::move(loadedNames_);
    if (!form)
        return;
    // A name not found on the form is dropped. Add still filters the kind and repeats, and throws
    // for a recursive group.
    for (const std::string& name : *names)
        if (vcl::TComponent* member = form->FindComponent(name))
            Add(member);
}

void TdxBarGroup::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TComponent::Notification(component, operation);
    // Every entry of the freed component is removed.
    if (operation == vcl::opRemove)
        std::erase(members_, component);
}

void TdxBarGroup::DefineProperties(vcl::TFiler& filer)
{
    vcl::TComponent::DefineProperties(filer);
    // The last argument tells the filer whether there is data to write, so a group with no members
    // writes no Items.
    filer.DefineProperty(
        "Items",
        [this](rtl::TReader& reader) {
            // Only the names are kept here; Loaded turns them into members.
            auto names = std::make_unique<std::vector<std::string>>();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                names->push_back(reader.ReadString());
            reader.ReadListEnd();
            loadedNames_ = std::move(names);
        },
        [this](rtl::TWriter& writer) {
            writer.WriteListBegin();
            for (vcl::TComponent* member : members_)
                writer.WriteString(member->Name());
            writer.WriteListEnd();
        },
        !members_.empty());
}

} // namespace bars
