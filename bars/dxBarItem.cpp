/*
 * Implements the bar item: a command that registers with a bar manager and is shown through links,
 * each of which may carry a control. Most setters ignore unchanged values, store the new one and,
 * unless loading, tell each link's control (through a copy of the link list) and then the
 * manager's UpdateItems. An action link ties the item to an action both ways: ActionChange copies
 * the action's properties into the item, all of them or only those still at their defaults, and
 * AssignTo copies the item into an action. A click passes through Click, DirectClick and DoClick.
 * A visibility read from a resource is held until Loaded.
 */
#include "bars/dxBarItem.h"

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/dxBarCustomizingPopup.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemActionLink.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ImageList.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarItem)

TdxBarItemVisible VisibleTodxBarVisible(bool visible)
{
    // True maps to ivAlways and false to ivNever; ivInCustomizing is never produced.
    return visible ? ivAlways : ivNever;
}

namespace {

TdxBarManager* ManagerFor(vcl::TComponent* owner)
{
    // The manager of the owner form is chosen first, then the first manager in the global list,
    // then null.
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(owner))
        if (TdxBarManager* manager = GetBarManagerByForm(form))
            return manager;
    const auto& managers = dxBarManagerList();
    return managers.empty() ? nullptr : managers.front();
}

} // namespace

TdxBarItem::TdxBarItem(vcl::TComponent* owner)
    : vcl::TComponent(owner)
    , glyph_(vcl::MakeOwned<vcl::TBitmap>())
{
    // Any change of the glyph bitmap repaints the item's controls and updates the customizing
    // list.
    glyph_->OnChange = [this](rtl::TObject*) { GlyphChanged(); };
    // The item joins a manager as it is built; SetParentComponent may move it to another after
    // loading.
    barManager_ = ManagerFor(owner);
    if (barManager_)
        barManager_->AddItem(this);
}

TdxBarItem::~TdxBarItem()
{
    actionLink_.reset();
    if (barManager_) {
        barManager_->RemoveItem(this);
        // The open customizing dialog lists the manager's items: it drops this one.
        if (barManager_->GetIsCustomizing() && category_ > -1 && !barManager_->GetIsDestroying())
            dxBarCustomizingItemDestroyed(barManager_, this);
    }
    lookandfeel::cxClearObjectLinks(this);
}

void TdxBarItem::BeforeDestruction()
{
    // OnDestroy runs while the item is still whole; only then does the item leave the global item
    // list and free its links.
    vcl::TComponent::BeforeDestruction();
    if (OnDestroy)
        OnDestroy(this);
    std::erase(InternalItemList(), this);
    DestroyLinks();
}

void TdxBarItem::Publish(vcl::TPublisher<TdxBarItem>& p)
{
    using I = TdxBarItem;
    p.Property("Action", &I::Action, &I::SetAction);
    p.Property("Align", &I::Align, &I::SetAlign).Default(iaLeft);
    p.Property("Caption", &I::Caption, &I::SetCaption).Stored([](const I& i) {
        // Each linked property is streamed only when the action does not supply it; on load the
        // action gives it back.
        return !i.actionLink_ || !i.actionLink_->IsCaptionLinked();
    });
    p.Property("Category", &I::Category, &I::SetCategory);
    p.Property("Description", &I::Description, &I::SetDescription);
    // The stored value is read through StoredEnabled, not Enabled(), which returns true during
    // run-time customizing.
    p.Property("Enabled", &I::StoredEnabled, &I::SetEnabled).Default(true).Stored([](const I& i) {
        return !i.actionLink_ || !i.actionLink_->IsEnabledLinked();
    });
    p.Property("HelpContext", &I::HelpContext, &I::SetHelpContext).Default(0).Stored([](const I& i) {
        return !i.actionLink_ || !i.actionLink_->IsHelpContextLinked();
    });
    p.Property("Hint", &I::Hint, &I::SetHint).Stored([](const I& i) {
        return !i.actionLink_ || !i.actionLink_->IsHintLinked();
    });
    p.Property("Visible", &I::Visible, &I::SetVisible).Stored([](const I& i) {
        return !i.actionLink_ || !i.actionLink_->IsVisibleLinked();
    });
    p.Event(
        "OnDestroy", [](const I& i) { return i.OnDestroy; },
        [](I& i, vcl::TNotifyEvent e) { i.OnDestroy = std::move(e); });
}

// Properties.

void TdxBarItem::SetAlign(TdxBarItemAlign v)
{
    if (v == align_)
        return;
    align_ = v;
    AlignChanged();
}

void TdxBarItem::SetCaption(const std::string& v)
{
    if (v == caption_)
        return;
    // A sub-menu's caption names the menu, not a command: its hint stays as it is.
    const bool hintFollows
        = !applyingActionDefaults_ && !AsSubItem(this) && (hint_.empty() || IsHintFromCaption());
    caption_ = v;
    // While loading, only the caption is stored: no hint is derived and no control is told.
    if (GetIsLoading())
        return;
    if (hintFollows) {
        // The part from '|' onward is kept as it was.
        const size_t bar = hint_.find('|');
        hint_ = GetHintFromCaption() + (bar == std::string::npos ? std::string() : hint_.substr(bar));
    }
    CaptionChanged();
}

void TdxBarItem::SetCategory(int v)
{
    if (v == category_)
        return;
    // Checked while loading too: a resource naming a category the manager does not have would
    // leave the item pointing past the list.
    if (!barManager_ || v < 0 || v >= barManager_->Categories()->Count())
        return;
    category_ = v;
    if (GetIsLoading())
        return;
    // The customizing dialog moves the item to its new category only at design time and when the
    // customizing popup is not busy; the designer is told in both cases.
    if (barManager_->IsDesigning() && !CustomizingPopupBusy())
        dxBarCustomizingItemCategoryChanged(this);
    barManager_->DesignerModified();
}

void TdxBarItem::SetName(const std::string& newName)
{
    if (newName == Name())
        return;
    vcl::TComponent::SetName(newName);
    if (!GetIsLoading())
        dxBarCustomizingItemRenamed(this);
}

void TdxBarItem::SetDescription(const std::string& v)
{
    if (v == description_)
        return;
    description_ = v;
    UpdateItems();
}

bool TdxBarItem::Enabled() const
{
    // While the user customizes at run time, every command of a category can be dragged and
    // tried, whatever the program set.
    if (barManager_ && barManager_->GetIsCustomizing() && !barManager_->IsDesigning() && category_ > -1)
        return true;
    return enabled_;
}

void TdxBarItem::SetEnabled(bool v)
{
    if (v == enabled_)
        return;
    enabled_ = v;
    // The value is stored while loading too, but controls hear of it only afterwards.
    if (!GetIsLoading())
        EnabledChanged();
}

void TdxBarItem::SetVisible(TdxBarItemVisible v)
{
    // While loading, visible_ keeps its old value; Loaded applies loadedVisible_.
    if (GetIsLoading()) {
        loadedVisible_ = v;
        return;
    }
    if (v == visible_)
        return;
    visible_ = v;
    VisibleChanged();
}

void TdxBarItem::SetGlyph(vcl::TBitmap* v)
{
    glyph_->Assign(v);
}

void TdxBarItem::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    GlyphChanged();
}

void TdxBarItem::SetShortCut(rtl::TShortCut v)
{
    if (v == shortCut_)
        return;
    shortCut_ = v;
    if (!GetIsLoading())
        ShortCutChanged();
}

// Click chain.

void TdxBarItem::Click()
{
    // Click goes through CanClicked; DirectClick skips that check but still needs Enabled().
    if (CanClicked())
        DirectClick();
}

void TdxBarItem::DirectClick()
{
    if (!Enabled())
        return;
    try {
        // The manager hears of the click before the item's handler runs; a throw from either goes
        // to the same handler below.
        if (barManager_)
            barManager_->DoClickItem(this);
        DoClick();
    } catch (...) {
        // While the application is being freed nobody can show the failure: the caller gets it.
        vcl::TApplication* application = vcl::Application();
        if (!application)
            throw;
        application->HandleException(this);
    }
}

void TdxBarItem::DoClick()
{
    // The item's own OnClick runs unless it is the action's handler; otherwise the action
    // executes, outside design time. Example: a handler copied through SetOnClickFromAction makes
    // OnClickIsActions true, so the action's Execute runs instead.
    if (OnClick && (!actionLink_ || !OnClickIsActions())) {
        OnClick(this);
        return;
    }
    if (!GetIsDesigning() && actionLink_)
        actionLink_->Execute(this);
}

// Actions.

vcl::TBasicAction* TdxBarItem::Action() const
{
    return actionLink_ ? actionLink_->Action() : nullptr;
}

bool TdxBarItem::OnClickIsActions() const
{
    vcl::TBasicAction* action = Action();
    // An action, an OnClick and the action's OnExecute are all needed before the handlers can
    // count as the same.
    if (!action || !OnClick || !action->OnExecute())
        return false;
    if (onClickFromAction_)
        return true;
    // If both handlers were streamed under the same name, compared without case, they count as the
    // same.
    const std::string* mine = StreamedEvent("OnClick");
    const std::string* theirs = action->StreamedEvent("OnExecute");
    return mine && theirs && rtl::SameText(*mine, *theirs);
}

void TdxBarItem::SetOnClick(const vcl::TNotifyEvent& handler)
{
    OnClick = handler;
    // A handler set here counts as the item's own, even one that equals the action's.
    onClickFromAction_ = false;
}

void TdxBarItem::SetOnClickFromAction(const vcl::TNotifyEvent& handler)
{
    OnClick = handler;
    onClickFromAction_ = true;
}

void TdxBarItem::SetAction(vcl::TBasicAction* action)
{
    if (action == Action())
        return;
    // Clearing the action stops its free notification and drops the link.
    if (!action) {
        if (vcl::TBasicAction* old = Action())
            old->RemoveFreeNotification(this);
        actionLink_.reset();
        return;
    }
    // The link is created once and reused when the action changes.
    if (!actionLink_)
        actionLink_ = std::make_unique<TdxBarItemActionLink>(this);
    actionLink_->SetAction(action);
    actionLink_->OnChange
        = [this](rtl::TObject* sender) { ActionChange(dynamic_cast<vcl::TBasicAction*>(sender), false); };
    // An action that is still loading gives only defaults, so values the item already has are
    // kept.
    ActionChange(action, action->ComponentState().Contains(vcl::csLoading));
    // Free notification lets Notification clear the action when it is freed.
    action->FreeNotification(this);
}

void TdxBarItem::ActionChange(vcl::TBasicAction* sender, bool checkDefaults)
{
    auto* action = dynamic_cast<vcl::TCustomAction*>(sender);
    if (!action)
        return;
    // With checkDefaults, each value is copied only if the item's own is still the default: empty
    // caption, button up, enabled, help context 0, empty hint, image index -1, shortcut 0,
    // ivAlways, no OnClick. Example: an item hint "Print" stays when the action's hint is "Print
    // file".
    if (!checkDefaults || caption_.empty()) {
        // The flag stops SetCaption from deriving a hint from this caption; the guard clears it
        // even if SetCaption throws.
        applyingActionDefaults_ = checkDefaults;
        rtl::ScopeExit clearApplyingActionDefaults([&] { applyingActionDefaults_ = false; });
        SetCaption(action->Caption());
    }
    if (auto* button = dynamic_cast<TdxBarButton*>(this); button && (!checkDefaults || !button->Down()))
        button->SetDown(action->Checked());
    // enabled_ being true is the default; an item disabled on its own stays disabled.
    if (!checkDefaults || enabled_)
        SetEnabled(action->Enabled());
    if (!checkDefaults || helpContext_ == 0)
        SetHelpContext(action->HelpContext());
    if (!checkDefaults || hint_.empty())
        SetHint(action->Hint());
    if (!checkDefaults || GetActionImageIndex() == -1)
        SetActionImageIndex(action->ImageIndex());
    if (!checkDefaults || shortCut_ == 0)
        SetShortCut(action->ShortCut());
    if (!checkDefaults || visible_ == ivAlways)
        SetVisible(VisibleTodxBarVisible(action->Visible()));
    if (!checkDefaults || !OnClick)
        SetOnClickFromAction(action->OnExecute());
}

void TdxBarItem::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TComponent::Notification(component, operation);
    // When the linked action is freed, the item unlinks from it.
    if (operation == vcl::opRemove && component && component == Action())
        SetAction(nullptr);
}

void TdxBarItem::AssignTo(rtl::TPersistent* dest) const
{
    auto* action = dynamic_cast<vcl::TCustomAction*>(dest);
    if (!action) {
        vcl::TComponent::AssignTo(dest);
        return;
    }
    action->SetCaption(caption_);
    if (auto* button = dynamic_cast<const TdxBarButton*>(this))
        action->SetChecked(button->Down());
    action->SetEnabled(Enabled());
    action->SetHelpContext(helpContext_);
    action->SetHint(hint_);
    action->SetImageIndex(imageIndex_);
    action->SetShortCut(shortCut_);
    // ivInCustomizing has no action counterpart, so the action's Visible is left as it is.
    if (visible_ != ivInCustomizing)
        action->SetVisible(visible_ == ivAlways);
    action->SetOnExecute(OnClick);
}

bool TdxBarItem::HasAccel(TdxBarItemLink*) const
{
    return Enabled();
}

bool TdxBarItem::GetActuallyVisible() const
{
    const bool customizing = barManager_ && barManager_->GetIsCustomizing();
    switch (visible_) {
    case ivAlways:
        // During customizing, an ivAlways item shows even when InternalActuallyVisible says no.
        return InternalActuallyVisible() || customizing;
    case ivInCustomizing:
        return customizing;
    case ivNever:
        break;
    }
    return false;
}

// Change propagation.

void TdxBarItem::ForEachControl(const std::function<void(TdxBarItemLink*, TdxBarItemControl*)>& f) const
{
    // A control's handler may change the list of links; walk a copy.
    const std::vector<TdxBarItemLink*> links = links_;
    for (TdxBarItemLink* link : links)
        if (TdxBarItemControl* control = link->Control())
            f(link, control);
}

void TdxBarItem::EnabledChanged()
{
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) { c->EnabledChanged(); });
}

void TdxBarItem::CaptionChanged()
{
    ForEachControl([](TdxBarItemLink* link, TdxBarItemControl* c) {
        // A link with a user-defined caption keeps its own.
        if (!link->UserDefine().Contains(udCaption))
            c->CaptionChanged();
    });
    UpdateItems();
}

void TdxBarItem::GlyphChanged()
{
    ForEachControl([](TdxBarItemLink* link, TdxBarItemControl* c) {
        if (!link->UserDefine().Contains(udGlyph))
            c->GlyphChanged();
    });
    UpdateItems();
}

void TdxBarItem::ShortCutChanged()
{
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) { c->ShortCutChanged(); });
    UpdateItems();
}

void TdxBarItem::AlignChanged()
{
    if (GetIsLoading())
        return;
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) { c->AlignChanged(); });
}

namespace {

// The selected control of an active bar window is drawn by its window, not by item updates.
bool SelectedInActiveBar(const TdxBarItemControl* control)
{
    const TCustomdxBarControl* bar = control->Parent();
    // True only for the selected control of an active bar; such a control is left out of item
    // repaints.
    return bar && bar->IsActive() && bar->SelectedControl() == control;
}

} // namespace

void TdxBarItem::Update()
{
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) {
        if (!SelectedInActiveBar(c))
            c->Repaint();
    });
}

void TdxBarItem::UpdateEx()
{
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) {
        if (!SelectedInActiveBar(c) && c->Parent())
            c->Parent()->RepaintBar();
    });
}

void TdxBarItem::VisibleChanged()
{
    if (GetIsDesigning())
        return;
    // Updates are locked across all the links and then restored to their previous state, so a lock
    // held by a caller stays on.
    const bool wasLocked = barManager_ && barManager_->LockUpdate();
    if (barManager_)
        barManager_->SetLockUpdate(true);
    const std::vector<TdxBarItemLink*> links = links_;
    for (TdxBarItemLink* link : links) {
        // The owner's visibility lists are refreshed before controls are created or destroyed.
        if (TdxBarItemLinks* owner = link->Owner())
            owner->RefreshVisibilityLists();
        // A shown link goes to the top of the recent list and gets a control; a hidden one goes to
        // the bottom, and its control is told before being destroyed.
        if (GetActuallyVisible()) {
            link->BringToTopInRecentList(false);
            link->CreateControl();
            if (link->Control())
                link->Control()->VisibleChanged();
        } else {
            link->SendToBottomInRecentList();
            if (link->Control()) {
                link->Control()->VisibleChanged();
                link->DestroyControl();
            }
        }
    }
    if (barManager_)
        barManager_->SetLockUpdate(wasLocked);
    UpdateItems();
}

void TdxBarItem::UpdateItems()
{
    // The customizing dialog's command list follows the item; nothing else listens.
    if (barManager_)
        barManager_->UpdateItems(this);
}

// Queries.

std::string TdxBarItem::GetHintFromCaption() const
{
    std::string s = caption_;
    // Only the first '&' and the first "..." are removed: "&Save As..." gives "Save As".
    if (size_t amp = s.find('&'); amp != std::string::npos)
        s.erase(amp, 1);
    if (size_t dots = s.find("..."); dots != std::string::npos)
        s.erase(dots, 3);
    return s;
}

bool TdxBarItem::IsHintFromCaption() const
{
    // Without a '|', the whole hint is compared.
    return hint_.substr(0, hint_.find('|')) == GetHintFromCaption();
}

vcl::TCustomImageList* TdxBarItem::GetCurImages() const
{
    return barManager_ ? barManager_->Images() : nullptr;
}

bool TdxBarItem::ImageIndexLinked() const
{
    vcl::TCustomImageList* images = GetCurImages();
    // The index counts as linked only when it lies within the manager's image list.
    return images && imageIndex_ >= 0 && imageIndex_ < images->Count();
}

bool TdxBarItem::HasControls() const
{
    return std::any_of(
        links_.begin(), links_.end(), [](TdxBarItemLink* l) { return l->Control() != nullptr; });
}

bool TdxBarItem::GetFlat() const
{
    return barManager_ && barManager_->GetFlat();
}

const TdxBarItemControlPainter* TdxBarItem::GetPainterClass() const
{
    return barManager_ ? barManager_->PainterClass() : nullptr;
}

int TdxBarItem::GetIndex() const
{
    if (!barManager_)
        return -1;
    for (int i = 0; i < barManager_->ItemCount(); ++i)
        if (barManager_->Items(i) == this)
            return i;
    return -1;
}

bool TdxBarItem::GetIsDesigning() const
{
    return ComponentState().Contains(vcl::csDesigning);
}

TdxBarItemLink* TdxBarItem::GetCurItemLink() const
{
    for (TdxBarItemLink* link : links_)
        if (link->Control() && link->Control()->IsActive())
            return link;
    return nullptr;
}

bool TdxBarItem::GetVisibleForUser() const
{
    // True when any link's owner lists that link among its visible links.
    return std::any_of(links_.begin(), links_.end(),
        [](TdxBarItemLink* l) { return l->Owner() && l->Owner()->CanVisibleIndexOf(l) >= 0; });
}

TdxBarItemLink* TdxBarItem::GetLinks(int index) const
{
    // Null for an index out of range.
    if (index < 0 || index >= GetLinkCount())
        return nullptr;
    return links_[static_cast<size_t>(index)];
}

void TdxBarItem::AddLink(TdxBarItemLink* link)
{
    links_.push_back(link);
}

void TdxBarItem::RemoveLink(TdxBarItemLink* link)
{
    std::erase(links_, link);
}

void TdxBarItem::DestroyLinks()
{
    // Toolbars lay themselves out once, after all the links have gone.
    const bool onToolbar = std::any_of(links_.begin(), links_.end(), [](TdxBarItemLink* l) {
        // The lock is taken only when some link sits on a shown toolbar whose own lock is off.
        IdxBarToolbar* toolbar = l->Owner() ? ToolbarOf(l->Owner()) : nullptr;
        return toolbar && l->Owner()->BarControl() && !toolbar->ToolbarLockUpdate();
    });
    const bool wasLocked = barManager_ && barManager_->LockUpdate();
    // While the manager is being destroyed, no lock is taken.
    const bool lock = barManager_ && !barManager_->GetIsDestroying() && onToolbar;
    if (lock)
        barManager_->SetLockUpdate(true);
    while (!links_.empty())
        vcl::Free(links_.back());
    if (lock)
        barManager_->SetLockUpdate(wasLocked);
}

// Streaming.

vcl::TComponent* TdxBarItem::GetParentComponent() const
{
    return HasParent() ? barManager_ : nullptr;
}

void TdxBarItem::SetParentComponent(vcl::TComponent* parent)
{
    // Ignored while loading. Afterwards the item leaves its old manager, joins the new one, and
    // BarManagerChanged runs.
    if (GetIsLoading())
        return;
    if (auto* manager = dynamic_cast<TdxBarManager*>(parent)) {
        if (manager == barManager_)
            return;
        if (barManager_)
            barManager_->RemoveItem(this);
        barManager_ = manager;
        barManager_->AddItem(this);
        BarManagerChanged();
    }
}

void TdxBarItem::Loaded()
{
    vcl::TComponent::Loaded();
    // The action's defaults are applied first and the resource's visibility after them, so that
    // visibility is the last one set; OnLoaded runs at the end.
    if (vcl::TBasicAction* action = Action())
        ActionChange(action, true);
    // What the resource gave the item's visibility takes effect now that it has loaded.
    SetVisible(loadedVisible_);
    if (OnLoaded)
        OnLoaded(this);
}

} // namespace bars
