/*
 * Implements the two-way binding between actions and the links their clients hold: an action keeps
 * a list of registered links, and each link points back to its action. RegisterChanges and
 * UnRegisterChanges always update both sides together. The destructor on either side cuts the
 * binding, so neither pointer outlives its target. Executing or changing an action can run user
 * handlers that free the action, so Execute, ForEachLink and Change use weak links to check the
 * action still exists before any later step.
 */
#include "platform/classes/BasicAction.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TBasicAction)

// ---- links

TBasicActionLink::TBasicActionLink(rtl::TObject* client)
{
    // Derived links see their own AssignClient once they are built; the base has nothing to keep.
    (void)client;
}

TBasicActionLink::~TBasicActionLink()
{
    if (action_)
        action_->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* action)
{
    // Rebinding to the same action returns early, so the link is neither unregistered nor
    // registered again.
    if (action == action_)
        return;
    if (action_)
        action_->UnRegisterChanges(this);
    action_ = action;
    if (action_)
        action_->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* target)
{
    if (!action_)
        return false;
    TWeakLink<TBasicAction> action(action_);
    // Stores the asking component for the handler to read through ActionComponent; it is cleared
    // again once the run ends.
    action_->SetActionComponent(target);
    const bool done = action_->Execute();
    // The handler may have freed the action (and with it this link's binding).
    if (TBasicAction* a = action.Get())
        a->SetActionComponent(nullptr);
    return done;
}

bool TBasicActionLink::Update()
{
    return action_ && action_->Update();
}

void TBasicActionLink::Change()
{
    if (OnChange)
        OnChange(action_);
}

// ---- TBasicAction

TBasicAction::TBasicAction(TComponent* owner)
    : TComponent(owner)
{
}

// Clears each link's back pointer directly instead of calling UnRegisterChanges, which would erase
// entries from clients_ while this loop iterates it.
TBasicAction::~TBasicAction()
{
    // Links outlive their action only as empty links.
    for (TBasicActionLink* link : clients_)
        link->action_ = nullptr;
    clients_.clear();
}

bool TBasicAction::Execute()
{
    if (!onExecute_)
        return false;
    TNotifyEvent handler = onExecute_; // the handler may free the action
    handler(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!onUpdate_)
        return false;
    // The handler is copied for the same reason as in Execute: if it frees the action, the
    // function object must not be destroyed while it runs.
    TNotifyEvent handler = onUpdate_;
    handler(this);
    return true;
}

void TBasicAction::SetOnExecute(TNotifyEvent handler)
{
    onExecute_ = std::move(handler);
    // Passes the new handler to every link that is still registered, then notifies them all
    // through Change.
    ForEachLink([this](TBasicActionLink* link) { link->SetOnExecute(onExecute_); });
    Change();
}

void TBasicAction::RegisterChanges(TBasicActionLink* link)
{
    // A null link is ignored, and so is a link already in the list, so registering twice still
    // leaves one entry.
    if (link && std::find(clients_.begin(), clients_.end(), link) == clients_.end()) {
        clients_.push_back(link);
        link->action_ = this;
    }
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link)
{
    // Erases every occurrence of the link. Its back pointer is cleared only if it still points
    // here, so a link already rebound to another action keeps that binding.
    std::erase(clients_, link);
    if (link && link->action_ == this)
        link->action_ = nullptr;
}

void TBasicAction::ForEachLink(const std::function<void(TBasicActionLink*)>& proc)
{
    TWeakLink<TBasicAction> self(this);
    // Iterates a copy because proc may register or unregister links. A link gets its turn only if
    // it is still registered, and the loop stops as soon as the action itself is freed.
    const std::vector<TBasicActionLink*> links = clients_;
    for (TBasicActionLink* link : links) {
        if (!self)
            return;
        if (std::find(clients_.begin(), clients_.end(), link) != clients_.end())
            proc(link);
    }
}

void TBasicAction::Change()
{
    TWeakLink<TBasicAction> self(this);
    ForEachLink([](TBasicActionLink* link) { link->Change(); });
    // OnChange runs only if no link's Change freed the action.
    if (self && OnChange)
        OnChange(this);
}

} // namespace vcl
