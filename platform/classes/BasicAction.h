#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/classes/WeakLink.h"

#include <functional>
#include <vector>

// The non-visual half of actions: an action runs its execute handler and tells the links its
// clients hold about each change; what an action shows (caption, image, short cut) is the
// controls' side.
namespace vcl {

class TBasicAction;

class TBasicActionLink : public rtl::TObject {
public:
    explicit TBasicActionLink(rtl::TObject* client);
    // Unregisters from the action.
    ~TBasicActionLink() override;

    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* action);
    // Runs the action (target: the component that asked); false when it did nothing.
    virtual bool Execute(TComponent* target = nullptr);
    // Lets the action update its state; false when nobody handled it.
    virtual bool Update();

    // Called with the action after each change of it.
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void AssignClient(rtl::TObject*) { }
    virtual void Change();
    virtual bool IsOnExecuteLinked() { return true; }
    virtual void SetOnExecute(const TNotifyEvent&) { }

    TBasicAction* action_ = nullptr;
};

class TBasicAction : public TComponent {
    VCL_DECLARE_CLASS(TBasicAction, TComponent)

    explicit TBasicAction(TComponent* owner);
    ~TBasicAction() override;

    // OnExecute with this action; false when there is no handler.
    virtual bool Execute();
    // OnUpdate with this action; false when there is no handler.
    virtual bool Update();
    virtual bool HandlesTarget(rtl::TObject*) { return false; }
    virtual void UpdateTarget(rtl::TObject*) { }
    virtual void ExecuteTarget(rtl::TObject*) { }

    // The client component that asked for the current execution.
    TComponent* ActionComponent() const { return actionComponent_.Get(); }
    void SetActionComponent(TComponent* component) { actionComponent_ = component; }

    const TNotifyEvent& OnExecute() const { return onExecute_; }
    void SetOnExecute(TNotifyEvent handler);
    const TNotifyEvent& OnUpdate() const { return onUpdate_; }
    void SetOnUpdate(TNotifyEvent handler) { onUpdate_ = std::move(handler); }

    void RegisterChanges(TBasicActionLink* link);
    void UnRegisterChanges(TBasicActionLink* link);

    // Told after each change, like the links.
    TNotifyEvent OnChange;

protected:
    virtual void Change();
    // The registered links, copied, each still registered when its turn comes.
    void ForEachLink(const std::function<void(TBasicActionLink*)>& proc);

private:
    std::vector<TBasicActionLink*> clients_;
    TWeakLink<TComponent> actionComponent_;
    TNotifyEvent onExecute_;
    TNotifyEvent onUpdate_;
};

} // namespace vcl
