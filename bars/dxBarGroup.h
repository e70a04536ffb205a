#pragma once

// A group of a bar manager: a list of items and other groups that one assignment enables,
// disables, shows or hides together (nested groups pass it on). Groups are components of the
// manager's form and stream as children of the manager; their members stream as the list of the
// members' names ("Items"), looked up on the form once it has loaded.
//
// User-interface thread only. The manager keeps its groups in a list (Groups, GroupCount) and
// frees them with itself; a group that dies leaves that list, and a member that dies leaves the
// group.

#include "bars/dxBarItem.h"
#include "platform/classes/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace bars {

class TdxBarManager;

class TdxBarGroup : public vcl::TComponent {
    VCL_DECLARE_CLASS(TdxBarGroup, vcl::TComponent)

    explicit TdxBarGroup(vcl::TComponent* owner);
    ~TdxBarGroup() override;
    // The open customizing dialog follows the new name.
    void SetName(const std::string& newName) override;
    static void Publish(vcl::TPublisher<TdxBarGroup>& p);

    TdxBarManager* BarManager() const { return barManager_; }

    bool Enabled() const { return enabled_; }
    // Every member takes the value (nested groups recursively), under the manager's update lock.
    void SetEnabled(bool v);
    TdxBarItemVisible Visible() const { return visible_; }
    void SetVisible(TdxBarItemVisible v);

    // Members: items and groups, in the order they were added.
    int Count() const { return static_cast<int>(members_.size()); }
    // Null for an index out of range.
    vcl::TComponent* Items(int index) const;
    int IndexOf(const vcl::TComponent* component) const;
    // Appends an item or a group; null, a member already there and other components are
    // ignored. Raises rtl::Exception with the text of dxSBAR_RECURSIVEGROUPS when `component` is
    // a group that is or holds this group.
    void Add(vcl::TComponent* component);
    void Delete(int index);
    void Move(int curIndex, int newIndex);
    void Remove(vcl::TComponent* component);
    // Whether this group is `group` or holds it, directly or through member groups.
    bool Contains(const TdxBarGroup* group) const;

    // The group's place in its manager's group list; setting it moves the group there.
    int Index() const;
    void SetIndex(int index);

    bool HasParent() const override { return barManager_ != nullptr; }
    vcl::TComponent* GetParentComponent() const override;
    void SetParentComponent(vcl::TComponent* parent) override;
    void Loaded() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    friend class TdxBarManager;
    void DefineProperties(vcl::TFiler& filer) override;

private:
    // Runs `f` for every member under the manager's update lock (unless loading or dying).
    template<class F> void ForMembers(F&& f);

    TdxBarManager* barManager_ = nullptr;
    bool enabled_ = true;
    std::vector<vcl::TComponent*> members_;
    // The member names a resource gave, until Loaded looks them up.
    std::unique_ptr<std::vector<std::string>> loadedNames_;
    TdxBarItemVisible visible_ = ivAlways;
};

} // namespace bars
