#pragma once

// An item: one command of a bar manager with its caption, category, enabled and visible state,
// glyph or image index, shortcut, hint and click event. An item is never drawn itself: it is shown
// through item links, one for each place (toolbar, sub-menu, popup menu), and every link on an
// existing bar window owns an item control. Each state change of the item is pushed to the
// controls of its links; a click comes back through Click / DirectClick / DoClick.
//
// User-interface thread only. A click handler may free the item: code that touches the item after
// calling out holds a weak link to it (cxAddObjectLink), which the destructor clears.

#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Component.h"
#include "platform/classes/Create.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TBasicAction;
class TCustomImageList;
} // namespace vcl

namespace bars {

class TdxBar;

class TdxBarItemActionLink;
class TdxBarItemControl;
class TdxBarItemLink;
class TdxBarManager;
class TdxBarItemControlPainter;

enum TdxBarItemVisible { ivNever, ivInCustomizing, ivAlways };
enum TdxBarItemAlign { iaLeft, iaCenter, iaRight, iaClient };

// False gives ivNever, True ivAlways (visibility of the platform and of actions).
TdxBarItemVisible VisibleTodxBarVisible(bool visible);

class TdxBarItem : public vcl::TComponent {
    VCL_DECLARE_CLASS(TdxBarItem, vcl::TComponent)
    // Renumbers items while categories shift, past the checks of SetCategory.
    friend class TdxBarManagerCategories;
    // Passes image-list changes on to the item's glyph.
    friend class TdxBarManager;

    // Joins the manager of the owning form, or else the first manager of the process.
    explicit TdxBarItem(vcl::TComponent* owner);
    ~TdxBarItem() override;
    // The open customizing dialog follows the new name.
    void SetName(const std::string& newName) override;
    static void Publish(vcl::TPublisher<TdxBarItem>& p);

    TdxBarManager* BarManager() const { return barManager_; }

    TdxBarItemAlign Align() const { return align_; }
    void SetAlign(TdxBarItemAlign v);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    int Category() const { return category_; }
    // Only an index of the manager's categories is accepted, while loading too.
    void SetCategory(int v);
    const std::string& Description() const { return description_; }
    void SetDescription(const std::string& v);
    // The enabled state as the user sees it (see the source).
    bool Enabled() const;
    bool StoredEnabled() const { return enabled_; }
    void SetEnabled(bool v);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& v) { hint_ = v; }
    TdxBarItemVisible Visible() const { return visible_; }
    TdxBarItemVisible LoadedVisible() const { return loadedVisible_; }
    // While loading only LoadedVisible is stored.
    void SetVisible(TdxBarItemVisible v);
    vcl::TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(vcl::TBitmap* v);
    int ImageIndex() const { return imageIndex_; }
    virtual void SetImageIndex(int index);
    rtl::TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(rtl::TShortCut v);
    bool UnclickAfterDoing() const { return unclickAfterDoing_; }
    void SetUnclickAfterDoing(bool v) { unclickAfterDoing_ = v; }

    vcl::TNotifyEvent OnClick, OnLoaded, OnDestroy;

    // The bound action: the item follows it while it shows the action's values.
    vcl::TBasicAction* Action() const;
    void SetAction(vcl::TBasicAction* action);
    TdxBarItemActionLink* ActionLink() const { return actionLink_.get(); }
    virtual int GetActionImageIndex() const { return imageIndex_; }
    virtual void SetActionImageIndex(int index) { SetImageIndex(index); }
    // OnClick is the action's execute handler (copied from it, or streamed to the same method).
    bool OnClickIsActions() const;
    void SetOnClickFromAction(const vcl::TNotifyEvent& handler);
    // A handler of the item's own (what streaming and the item kinds' OnClick property set).
    void SetOnClick(const vcl::TNotifyEvent& handler);
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

    // Click chain.
    virtual bool CanClicked() const { return true; }
    virtual void Click();
    virtual void DirectClick();
    virtual void DoClick();
    // The link whose control is being clicked; set only during a control's click.
    TdxBarItemLink* ClickItemLink() const { return clickItemLink_; }
    void SetClickItemLink(TdxBarItemLink* link) { clickItemLink_ = link; }

    // Whether the item's accelerator may fire from this link.
    virtual bool HasAccel(TdxBarItemLink* link) const;
    bool GetActuallyVisible() const;
    virtual bool InternalActuallyVisible() const { return true; }
    virtual bool GetHidden() const { return false; }
    virtual bool NeedToBeHidden() const { return false; }
    virtual bool UseHotImages() const { return false; }
    virtual bool UseLargeImages() const { return false; }
    // Hooks of the item kinds: a control being hidden, the hot or large glyph changed, a
    // component the item refers to came or went.
    virtual void HideControl(TdxBarItemControl*) { }
    virtual void HotGlyphChanged() { }
    virtual void LargeGlyphChanged() { }
    virtual void ObjectNotification(vcl::TOperation, vcl::TComponent*) { }
    // A toolbar the item asked to hear from (TdxBar::AddFreeNotification) is going away.
    virtual void BarFreeNotification(TdxBar*) { }

    // Repaint requests of the item kinds after a visual change.
    virtual void Update();
    virtual void UpdateEx();

    std::string GetHintFromCaption() const;
    bool IsHintFromCaption() const;
    bool ImageIndexLinked() const;
    virtual vcl::TCustomImageList* GetCurImages() const;
    bool HasControls() const;
    bool GetFlat() const;
    const TdxBarItemControlPainter* GetPainterClass() const;
    int GetIndex() const;
    bool GetIsDesigning() const;
    bool GetIsLoading() const { return ComponentState().Contains(vcl::csLoading); }
    bool GetIsDestroying() const { return ComponentState().Contains(vcl::csDestroying); }
    // The first link whose control is active; null when none.
    TdxBarItemLink* GetCurItemLink() const;
    bool GetVisibleForUser() const;

    int GetLinkCount() const { return static_cast<int>(links_.size()); }
    // Null for an index out of range.
    TdxBarItemLink* GetLinks(int index) const;
    // Frees every link of the item, the last one first.
    void DestroyLinks();

    // Streaming: an item with a category streams as a child of its manager.
    bool HasParent() const override { return category_ > -1; }
    vcl::TComponent* GetParentComponent() const override;
    void SetParentComponent(vcl::TComponent* parent) override;
    void Loaded() override;
    void BeforeDestruction() override;

protected:
    friend class TdxBarItemLink;
    virtual void BarManagerChanged() { }
    virtual void CaptionChanged();
    virtual void EnabledChanged();
    virtual void GlyphChanged();
    virtual void ShortCutChanged();
    virtual void VisibleChanged();
    virtual void AlignChanged();
    virtual void ActionChange(vcl::TBasicAction* sender, bool checkDefaults);
    void AssignTo(rtl::TPersistent* dest) const override;
    // Calls f for the control of every link that has one.
    void ForEachControl(const std::function<void(TdxBarItemLink*, TdxBarItemControl*)>& f) const;
    void UpdateItems();

private:
    void AddLink(TdxBarItemLink* link);
    void RemoveLink(TdxBarItemLink* link);

    std::unique_ptr<TdxBarItemActionLink> actionLink_;
    bool onClickFromAction_ = false;
    TdxBarManager* barManager_ = nullptr;
    TdxBarItemAlign align_ = iaLeft;
    std::string caption_;
    int category_ = -1;
    bool applyingActionDefaults_ = false;
    TdxBarItemLink* clickItemLink_ = nullptr;
    std::string description_;
    bool enabled_ = true;
    vcl::TOwned<vcl::TBitmap> glyph_;
    int helpContext_ = 0;
    std::string hint_;
    int imageIndex_ = -1;
    std::vector<TdxBarItemLink*> links_;
    TdxBarItemVisible loadedVisible_ = ivAlways;
    rtl::TShortCut shortCut_ = 0;
    bool unclickAfterDoing_ = false;
    TdxBarItemVisible visible_ = ivAlways;
};

} // namespace bars

VCL_ENUM_NAMES(bars::TdxBarItemVisible, "ivNever", "ivInCustomizing", "ivAlways")
VCL_ENUM_NAMES(bars::TdxBarItemAlign, "iaLeft", "iaCenter", "iaRight", "iaClient")
