/*
 * Implements actions that live in action lists, and the lists that hold them. An action's Execute
 * and Update first offer the call to its list's OnExecute or OnUpdate, and fall back to the base
 * action only when the list did not handle it. The list's vector and each action's actionList_
 * back pointer are kept in step by AddAction and RemoveAction; besides them, only the list
 * destructor writes that pointer. TCustomAction's setters pass each new value to every TActionLink
 * that follows that property before storing it. The list watches its image list through a change
 * link and reports its own changes and the image list's changes through OnChange.
 */
#include "platform/vcl/Action.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/ImageList.h"

#include <algorithm>
#include <type_traits>

namespace vcl {

VCL_IMPLEMENT_CLASS(TContainedAction)
VCL_IMPLEMENT_CLASS(TCustomAction)
VCL_IMPLEMENT_CLASS(TAction)
VCL_IMPLEMENT_CLASS(TCustomActionList)
VCL_IMPLEMENT_CLASS(TActionList)

// ---- links

bool TActionLink::IsOnExecuteLinked()
{
    // The base link follows OnExecute whenever it is bound to any action at all. The property
    // checks below need a TCustomAction instead.
    return action_ != nullptr;
}

TCustomAction* TActionLink::CustomAction() const
{
    // Any action that is not a TCustomAction gives nullptr here, so every Is...Linked check below
    // answers false for it.
    return dynamic_cast<TCustomAction*>(action_);
}

bool TActionLink::IsCaptionLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsCheckedLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsEnabledLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsHelpContextLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsHintLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsImageIndexLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsShortCutLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsVisibleLinked()
{
    return CustomAction() != nullptr;
}

// ---- TContainedAction

TContainedAction::TContainedAction(TComponent* owner)
    : TBasicAction(owner)
{
}

TContainedAction::~TContainedAction()
{
    // Leaving the list here means the list's vector never keeps a pointer to a freed action.
    if (actionList_)
        actionList_->RemoveAction(this);
}

bool TContainedAction::Execute()
{
    // The list gets the first chance. A true handled from its OnExecute stops the action's own
    // handling.
    if (actionList_ && actionList_->ExecuteAction(this))
        return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update()
{
    if (actionList_ && actionList_->UpdateAction(this))
        return true;
    return TBasicAction::Update();
}

// The list side does the work: RemoveAction clears actionList_ and AddAction sets it. Passing
// nullptr only detaches the action.
void TContainedAction::SetActionList(TCustomActionList* list)
{
    if (list == actionList_)
        return;
    if (actionList_)
        actionList_->RemoveAction(this);
    if (list)
        list->AddAction(this);
}

void TContainedAction::SetCategory(const std::string& category)
{
    if (category == category_)
        return;
    category_ = category;
    // Only the list's OnChange hears about a category change; the links of clients are not told.
    if (actionList_ && actionList_->OnChange)
        actionList_->OnChange(actionList_);
}

int TContainedAction::Index() const
{
    // This is the action's position in the list's vector, or -1 when it is in no list.
    return actionList_ ? actionList_->IndexOf(this) : -1;
}

TComponent* TContainedAction::GetParentComponent() const
{
    return actionList_;
}

void TContainedAction::SetParentComponent(TComponent* parent)
{
    // A parent that is not an action list is ignored, so the action stays in whatever list it was
    // in.
    if (auto* list = dynamic_cast<TCustomActionList*>(parent))
        SetActionList(list);
}

// ---- TCustomAction

TCustomAction::TCustomAction(TComponent* owner)
    : TContainedAction(owner)
{
}

bool TCustomAction::Execute()
{
    // self is checked after each step that may run handlers, so no member is read from an action
    // that a handler has freed.
    TWeakLink<TCustomAction> self(this);
    // Update runs first, so an OnUpdate handler can disable the action; a disabled action then
    // returns false without executing.
    Update();
    if (!self || !enabled_)
        return false;
    // The toggle happens before the handler runs, so the handler sees the new state. Because it
    // goes through SetChecked, linked clients follow it.
    if (autoCheck_)
        SetChecked(!checked_);
    return self && TContainedAction::Execute();
}

bool TCustomAction::DoHint(std::string& hintStr)
{
    // With no OnHint handler the hint is shown unchanged.
    bool canShow = true;
    if (onHint_)
        onHint_(hintStr, canShow);
    return canShow;
}

// Each setter: tell every link that follows this property, then store, then tell everybody. The
// links are told while the action still holds the old value, so that a link can see whether its
// client still shows the action's value (and so follows it).
#define VCL_ACTION_SETTER(Name, Type, field)                                                                 \
    void TCustomAction::Set##Name(Type value)                                                                \
    {                                                                                                        \
        if (value == field)                                                                                  \
            return;                                                                                          \
        const std::remove_cvref_t<Type> newValue = value;                                                    \
        ForEachLink([&](TBasicActionLink* l) {                                                               \
            if (auto* link = dynamic_cast<TActionLink*>(l))                                                  \
                if (link->Is##Name##Linked())                                                                \
                    link->Set##Name(newValue);                                                               \
        });                                                                                                  \
        field = newValue;                                                                                    \
        Change();                                                                                            \
    }

// For example, SetChecked(true) on an unchecked action calls SetChecked(true) on each linked
// TActionLink while checked_ is still false, then stores true and calls Change. SetChecked(false)
// on an action already unchecked returns at once and tells nobody. The newValue copy keeps the
// value fixed even if a link changes what value refers to.
VCL_ACTION_SETTER(Caption, const std::string&, caption_)
VCL_ACTION_SETTER(Checked, bool, checked_)
VCL_ACTION_SETTER(Enabled, bool, enabled_)
VCL_ACTION_SETTER(HelpContext, int, helpContext_)
VCL_ACTION_SETTER(Hint, const std::string&, hint_)
VCL_ACTION_SETTER(ImageIndex, int, imageIndex_)
VCL_ACTION_SETTER(ShortCut, rtl::TShortCut, shortCut_)
VCL_ACTION_SETTER(Visible, bool, visible_)

#undef VCL_ACTION_SETTER

void TAction::Publish(TPublisher<TAction>& p)
{
    // These defaults match the member initializers of TCustomAction.
    p.Property("AutoCheck", &TAction::AutoCheck, &TAction::SetAutoCheck).Default(false);
    p.Property("Caption", &TAction::Caption, &TAction::SetCaption);
    p.Property("Category", &TAction::Category, &TAction::SetCategory);
    p.Property("Checked", &TAction::Checked, &TAction::SetChecked).Default(false);
    p.Property("Enabled", &TAction::Enabled, &TAction::SetEnabled).Default(true);
    p.Property("HelpContext", &TAction::HelpContext, &TAction::SetHelpContext).Default(0);
    p.Property("Hint", &TAction::Hint, &TAction::SetHint);
    p.Property("ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex).Default(-1);
    p.Property("ShortCut", &TAction::ShortCut, &TAction::SetShortCut).Default(0);
    p.Property("Visible", &TAction::Visible, &TAction::SetVisible).Default(true);
    p.Event("OnExecute", &TAction::OnExecute, &TAction::SetOnExecute);
    p.Event("OnHint", &TAction::OnHint, &TAction::SetOnHint);
    p.Event("OnUpdate", &TAction::OnUpdate, &TAction::SetOnUpdate);
}

// ---- TCustomActionList

TCustomActionList::TCustomActionList(TComponent* owner)
    : TComponent(owner)
    , imageLink_(std::make_unique<TChangeLink>())
{
    // Any change the image list reports reaches OnChange through Change.
    imageLink_->OnChange = [this](rtl::TObject*) { Change(); };
}

TCustomActionList::~TCustomActionList()
{
    // Unregisters the change link and the free notification from the image list before imageLink_
    // is destroyed.
    SetImages(nullptr);
    // Actions owned elsewhere stay, without a list.
    for (TContainedAction* action : actions_)
        action->actionList_ = nullptr;
    actions_.clear();
}

TContainedAction* TCustomActionList::Actions(int index) const
{
    // Any index below 0 or at ActionCount or above throws through ThrowListIndexError.
    if (index < 0 || index >= ActionCount())
        rtl::ThrowListIndexError(index);
    return actions_[static_cast<size_t>(index)];
}

int TCustomActionList::IndexOf(const TContainedAction* action) const
{
    const auto it = std::find(actions_.begin(), actions_.end(), action);
    return it == actions_.end() ? -1 : static_cast<int>(it - actions_.begin());
}

void TCustomActionList::AddAction(TContainedAction* action)
{
    // A null action, or one already in this list, is ignored, so the vector never holds
    // duplicates.
    if (!action || action->actionList_ == this)
        return;
    // An action sits in at most one list, so it is taken out of its old list first.
    if (action->actionList_)
        action->actionList_->RemoveAction(action);
    actions_.push_back(action);
    action->actionList_ = this;
    // This lets Notification drop the action if it is freed while still listed.
    action->FreeNotification(this);
    Change();
}

void TCustomActionList::RemoveAction(TContainedAction* action)
{
    const auto it = std::find(actions_.begin(), actions_.end(), action);
    // An action that is not in the list is ignored, so removing it twice does no harm.
    if (it == actions_.end())
        return;
    actions_.erase(it);
    action->actionList_ = nullptr;
    Change();
}

bool TCustomActionList::ExecuteAction(TBasicAction* action)
{
    bool handled = false;
    // handled starts false, so a list without OnExecute leaves the action to handle the call
    // itself.
    if (OnExecute)
        OnExecute(action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action)
{
    bool handled = false;
    if (OnUpdate)
        OnUpdate(action, handled);
    return handled;
}

void TCustomActionList::SetImages(TCustomImageList* images)
{
    if (images == images_)
        return;
    if (images_) {
        images_->UnRegisterChanges(imageLink_.get());
        images_->RemoveFreeNotification(this);
    }
    images_ = images;
    if (images_) {
        images_->RegisterChanges(imageLink_.get());
        images_->FreeNotification(this);
    }
    Change();
}

void TCustomActionList::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == images_) {
        // The image list is going away, so it is only forgotten here, not unregistered.
        images_ = nullptr;
        Change();
    }
    // This is an action freed while still listed; RemoveAction ignores it if it is not in the
    // list.
    if (auto* action = dynamic_cast<TContainedAction*>(component))
        RemoveAction(action);
}

void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Only actions owned by root are handed out as children. Listed actions that have other owners
    // are left out.
    for (TContainedAction* action : actions_)
        if (action->Owner() == root)
            proc(action);
}

void TCustomActionList::SetChildOrder(TComponent* child, int order)
{
    auto* action = dynamic_cast<TContainedAction*>(child);
    const int index = IndexOf(action);
    if (index < 0)
        return;
    // Take a list of 3 actions: an order of 7 becomes 2, the end, and an order of -1 becomes 0.
    // Erasing and then inserting keeps the size, so the clamped position is still valid. No Change
    // is fired.
    order = std::clamp(order, 0, ActionCount() - 1);
    actions_.erase(actions_.begin() + index);
    actions_.insert(actions_.begin() + order, action);
}

void TCustomActionList::Change()
{
    if (OnChange)
        OnChange(this);
}

void TActionList::Publish(TPublisher<TActionList>& p)
{
    p.Property("Images", &TActionList::Images, &TActionList::SetImages);
    // OnChange is a public field, so these lambdas act as its getter and setter.
    p.Event(
        "OnChange", [](const TActionList& l) { return l.OnChange; },
        [](TActionList& l, TNotifyEvent e) { l.OnChange = std::move(e); });
}

} // namespace vcl
