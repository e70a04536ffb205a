#pragma once

#include "platform/rtl/ShortCuts.h"
#include "platform/classes/BasicAction.h"
#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/classes/WeakLink.h"

#include <functional>
#include <string>
#include <vector>

// Actions: a command (caption, hint, image, short cut, checked, enabled and visible states, an
// execute handler) that several clients (controls, menu and toolbar items) show and run. A client
// follows its action through an action link: the action tells every registered link about each
// change, and the link copies the value into its client when that property is linked.
namespace vcl {

class TBasicAction;
class TCustomActionList;
class TCustomImageList;
class TChangeLink;

// An action kept in an action list (the list is its parent when streamed).
class TContainedAction : public TBasicAction {
    VCL_DECLARE_CLASS(TContainedAction, TBasicAction)

    explicit TContainedAction(TComponent* owner);
    ~TContainedAction() override;

    // The list's OnExecute first; the action's own handler when the list did not handle it.
    bool Execute() override;
    bool Update() override;

    TCustomActionList* ActionList() const { return actionList_; }
    void SetActionList(TCustomActionList* list);
    const std::string& Category() const { return category_; }
    void SetCategory(const std::string& category);
    int Index() const;

    bool HasParent() const override { return actionList_ != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

private:
    friend class TCustomActionList;
    TCustomActionList* actionList_ = nullptr;
    std::string category_;
};

// A hint about to be shown for an action: it may change the text; canShow false hides it.
using THintEvent = std::function<void(std::string& hintStr, bool& canShow)>;

class TCustomAction : public TContainedAction {
    VCL_DECLARE_CLASS(TCustomAction, TContainedAction)

    explicit TCustomAction(TComponent* owner);

    // Updates first; runs only while enabled (toggling Checked first when AutoCheck).
    bool Execute() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    rtl::TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(rtl::TShortCut value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool value) { autoCheck_ = value; }

    // OnHint's answer (true when there is no handler).
    virtual bool DoHint(std::string& hintStr);
    const THintEvent& OnHint() const { return onHint_; }
    void SetOnHint(THintEvent handler) { onHint_ = std::move(handler); }

private:
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    int helpContext_ = 0;
    std::string hint_;
    int imageIndex_ = -1;
    rtl::TShortCut shortCut_ = 0;
    bool visible_ = true;
    bool autoCheck_ = false;
    THintEvent onHint_;
};

// The action that form resources create: every property published.
class TAction : public TCustomAction {
    VCL_DECLARE_CLASS(TAction, TCustomAction)

    explicit TAction(TComponent* owner)
        : TCustomAction(owner)
    {
    }
    static void Publish(TPublisher<TAction>& p);
};

// The client side of a TCustomAction: a client's link answers which properties follow the
// action and copies them. The base links every property of a TCustomAction and copies nothing.
class TActionLink : public TBasicActionLink {
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked();
    virtual bool IsCheckedLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsHelpContextLinked();
    virtual bool IsHintLinked();
    virtual bool IsImageIndexLinked();
    virtual bool IsShortCutLinked();
    virtual bool IsVisibleLinked();

    virtual void SetCaption(const std::string&) { }
    virtual void SetChecked(bool) { }
    virtual void SetEnabled(bool) { }
    virtual void SetHelpContext(int) { }
    virtual void SetHint(const std::string&) { }
    virtual void SetImageIndex(int) { }
    virtual void SetShortCut(rtl::TShortCut) { }
    virtual void SetVisible(bool) { }

protected:
    bool IsOnExecuteLinked() override;
    // The bound action as a TCustomAction, or nullptr.
    TCustomAction* CustomAction() const;
};

using TActionEvent = std::function<void(TBasicAction* action, bool& handled)>;

class TCustomActionList : public TComponent {
    VCL_DECLARE_CLASS(TCustomActionList, TComponent)

    explicit TCustomActionList(TComponent* owner);
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(actions_.size()); }
    // EListError out of range.
    TContainedAction* Actions(int index) const;
    void AddAction(TContainedAction* action);
    void RemoveAction(TContainedAction* action);
    int IndexOf(const TContainedAction* action) const;

    // OnExecute / OnUpdate of the list for one of its actions; true when handled.
    bool ExecuteAction(TBasicAction* action) override;
    bool UpdateAction(TBasicAction* action) override;

    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);

    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    // Told when the list changes or its images change.
    TNotifyEvent OnChange;

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    virtual void Change();
    void SetChildOrder(TComponent* child, int order) override;

private:
    std::vector<TContainedAction*> actions_;
    TCustomImageList* images_ = nullptr;
    std::unique_ptr<TChangeLink> imageLink_;
};

class TActionList : public TCustomActionList {
    VCL_DECLARE_CLASS(TActionList, TCustomActionList)

    explicit TActionList(TComponent* owner)
        : TCustomActionList(owner)
    {
    }
    static void Publish(TPublisher<TActionList>& p);
};

} // namespace vcl
