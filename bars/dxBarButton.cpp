/*
 * Implements the command-button item: its published properties, check-button state kept consistent
 * within a group, and opening a drop-down popup menu. Most setters return early on an unchanged
 * value, store the new one, and, unless the component is loading, pass the change to each of the
 * item's controls through the protected notice methods. There is no group object: a group is every
 * checked button among the manager's items with the same group index, found by a linear scan.
 * DoDropDown works from locals and a weak link because the popup may free the menu, the control or
 * the button.
 */
#include "bars/dxBarButton.h"

#include "bars/ItemLinkOwners.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemActionLink.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/rtl/ScopeGuard.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarButton)

TdxBarButton::TdxBarButton(vcl::TComponent* owner)
    : TdxBarItem(owner)
{
    // Matches the published default of true for UnclickAfterDoing.
    SetUnclickAfterDoing(true);
}

void TdxBarButton::Publish(vcl::TPublisher<TdxBarButton>& p)
{
    using B = TdxBarButton;
    p.Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false);
    p.Property("ButtonStyle", &B::ButtonStyle, &B::SetButtonStyle).Default(bsDefault);
    p.Property("CloseSubMenuOnClick", &B::CloseSubMenuOnClick, &B::SetCloseSubMenuOnClick).Default(true);
    p.Property("DropDownEnabled", &B::DropDownEnabled, &B::SetDropDownEnabled).Default(true);
    p.Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0);
    // Down, ImageIndex and ShortCut are left out of the stream when an action link supplies them,
    // so the action's value is the one that applies.
    p.Property("Down", &B::Down, &B::SetDown).Default(false).Stored([](const B& b) {
        return !b.ActionLink() || !b.ActionLink()->IsCheckedLinked();
    });
    p.Property("Glyph", &B::Glyph, &B::SetGlyph);
    p.Property("ImageIndex", &B::ImageIndex, [](B& b, int v) { b.SetImageIndex(v); })
        .Default(-1)
        .Stored([](const B& b) { return !b.ActionLink() || !b.ActionLink()->IsImageIndexLinked(); });
    p.Property("Lowered", &B::Lowered, &B::SetLowered).Default(false);
    p.Property("PaintStyle", &B::PaintStyle, &B::SetPaintStyle).Default(psStandard);
    p.Property("ShortCut", &B::ShortCut, &B::SetShortCut).Default(0).Stored([](const B& b) {
        return !b.ActionLink() || !b.ActionLink()->IsShortCutLinked();
    });
    p.Property("UnclickAfterDoing", &B::UnclickAfterDoing, &B::SetUnclickAfterDoing).Default(true);
    // An OnClick that is the actions' own handler is not streamed.
    p.Event(
         "OnClick", [](const B& b) { return b.OnClick; }, [](B& b, vcl::TNotifyEvent e) { b.SetOnClick(e); })
        .Stored([](const B& b) { return !b.OnClickIsActions(); });
}

// Returns the first checked, down button of this group other than except, or null without a
// manager; callers use it only when groupIndex_ is not 0.
TdxBarButton* TdxBarButton::DownButtonOfGroup(const TdxBarButton* except) const
{
    TdxBarManager* manager = BarManager();
    if (!manager)
        return nullptr;
    for (int i = 0; i < manager->ItemCount(); ++i) {
        auto* b = dynamic_cast<TdxBarButton*>(manager->Items(i));
        if (b && b != except && b->buttonStyle_ == bsChecked && b->groupIndex_ == groupIndex_ && b->down_)
            return b;
    }
    return nullptr;
}

void TdxBarButton::SetDown(bool v)
{
    if (v == down_)
        return;
    // Raising works for every style, but only a check button can be lowered.
    if (v && buttonStyle_ != bsChecked)
        return;
    TdxBarButton* previous = nullptr;
    // While loading, the group rules are skipped and the streamed value is stored as is, with no
    // notices.
    if (!GetIsLoading() && buttonStyle_ == bsChecked && groupIndex_ != 0) {
        if (v)
            previous = DownButtonOfGroup(this);
        else if (!allowAllUp_ && !DownButtonOfGroup(this))
            return;
    }
    down_ = v;
    if (GetIsLoading())
        return;
    DownChanged();
    // Releasing the previous holder last matters: for buttons A (down) and B in group 1,
    // B.SetDown(true) sets B down and notifies, then A.SetDown(false) finds B down, so A may go up
    // even without AllowAllUp.
    if (previous)
        previous->SetDown(false);
}

void TdxBarButton::SetButtonStyle(TdxBarButtonStyle v)
{
    if (v == buttonStyle_)
        return;
    buttonStyle_ = v;
    // down_ is cleared directly, with no DownChanged notice or group check.
    down_ = false;
    if (!GetIsLoading())
        ButtonStyleChanged();
    // Unlike ButtonStyleChanged, UpdateItems runs during loading too.
    UpdateItems();
}

void TdxBarButton::SetGroupIndex(int v)
{
    if (v == groupIndex_)
        return;
    // The result depends on the style at the time of the call: on a bsDefault button
    // SetGroupIndex(3) stores 0.
    groupIndex_ = buttonStyle_ == bsChecked ? v : 0;
    down_ = false;
}

void TdxBarButton::SetAllowAllUp(bool v)
{
    if (v == allowAllUp_)
        return;
    allowAllUp_ = v;
    // With no group or no manager, only this button changes.
    if (groupIndex_ == 0 || !BarManager())
        return;
    TdxBarManager* manager = BarManager();
    // Every button with the same group index gets the value, so the group shares one setting.
    for (int i = 0; i < manager->ItemCount(); ++i)
        if (auto* b = dynamic_cast<TdxBarButton*>(manager->Items(i)); b && b->groupIndex_ == groupIndex_)
            b->allowAllUp_ = v;
}

void TdxBarButton::SetDropDownEnabled(bool v)
{
    if (v == dropDownEnabled_)
        return;
    dropDownEnabled_ = v;
    if (!GetIsLoading())
        DropDownEnabledChanged();
}

void TdxBarButton::SetDropDownMenu(TdxBarPopupMenu* v)
{
    if (v == dropDownMenu_)
        return;
    // The free notification lets Notification clear dropDownMenu_ when the menu is destroyed; the
    // old menu's is removed so it no longer reports here.
    if (dropDownMenu_)
        dropDownMenu_->RemoveFreeNotification(this);
    dropDownMenu_ = v;
    if (dropDownMenu_)
        dropDownMenu_->FreeNotification(this);
}

void TdxBarButton::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TdxBarItem::Notification(component, operation);
    if (operation == vcl::opRemove && component && component == dropDownMenu_)
        dropDownMenu_ = nullptr;
}

void TdxBarButton::SetLowered(bool v)
{
    if (v == lowered_)
        return;
    lowered_ = v;
    if (!GetIsLoading())
        UpdateEx();
}

void TdxBarButton::SetPaintStyle(TdxBarPaintStyle v)
{
    if (v == paintStyle_)
        return;
    paintStyle_ = v;
    if (!GetIsLoading())
        PaintStyleChanged();
}

void TdxBarButton::Click()
{
    // Toggling before the base Click lets the click handler see the new Down state; a disabled
    // check button is not toggled.
    if (Enabled() && buttonStyle_ == bsChecked)
        SetDown(!down_);
    TdxBarItem::Click();
}

bool TdxBarButton::HasAccel(TdxBarItemLink* link) const
{
    if (!Enabled())
        return false;
    // With no link, no owner, or an owner that is not a toolbar (a menu), the accelerator is
    // available.
    if (!link || !link->Owner() || !ToolbarOf(link->Owner()))
        return true;
    // On a toolbar the accelerator works only where the caption shows, as the control decides it:
    // a kind may show its caption where a plain button would not.
    TdxBarPaintStyle style = link->PaintStyle();
    // Example: a psStandard link on a toolbar whose button has no image is reported as psCaption
    // by the control, so the accelerator works.
    if (const auto* control = dynamic_cast<const TdxBarButtonControl*>(link->Control()))
        style = control->GetPaintStyle();
    return style == psCaption || style == psCaptionGlyph;
}

void TdxBarButton::DoDropDown(TdxBarItemControl* control, int x, int y, bool byMouse)
{
    // From here on, the work uses locals, the weak link and the bar handle.
    TdxBarPopupMenu* menu = dropDownMenu_;
    TdxBarItemLink* link = control ? control->ItemLink() : nullptr;
    TCustomdxBarControl* bar = control ? control->Parent() : nullptr;
    if (!menu || !link || !bar)
        return;
    const win::RECT itemRect = link->ItemRect();
    vcl::TWeakLink<TdxBarPopupMenu> weakMenu(menu);
    // The handle lets BarControlExists tell later whether the bar outlived the popup.
    const TBarControlHandle barHandle = bar->BarHandle();
    // Through the weak link, reset does nothing if the menu was destroyed while showing.
    auto reset = [&weakMenu] {
        if (weakMenu) {
            weakMenu->SetDropDownMode(false);
            weakMenu->SetParentBar(nullptr);
        }
    };
    menu->SetDropDownMode(true);
    menu->SetParentBar(bar);
    // Where the painter gives menus shadows, the menu hangs joined to the button it drops from.
    const win::RECT ownerBounds = control->HasShadow() ? control->ScreenRect() : win::RECT {};
    // A sub-menu window is never a toolbar window: only a toolbar window is asked how it stands.
    const bool besideTheEntry = dynamic_cast<TdxBarSubMenuControl*>(bar) || IsVerticalToolbar(bar);
    {
        // Drop-down mode and the parent bar are reset whether PopupEx returns or throws.
        rtl::ScopeExit endDropDown(reset);
        // Beside the entry, the item's width goes in the third argument; below it, the item's
        // height goes in the fourth.
        if (besideTheEntry)
            menu->PopupEx(x, y, itemRect.right - itemRect.left, 0, byMouse, &ownerBounds);
        else
            menu->PopupEx(x, y, 0, itemRect.bottom - itemRect.top, byMouse, &ownerBounds);
    }
    if (!weakMenu)
        return;
    TdxBarSubMenuControl* window = weakMenu->SubMenuControl();
    if (!window)
        return;
    // The bar pointer is used only once its handle is confirmed to name a live bar.
    if (BarControlExists(barHandle))
        window->SetOwnerControl(bar);
    // Opened from the keyboard, navigation starts on the first entry.
    if (!byMouse)
        if (TdxBarItemLink* first = weakMenu->ItemLinks()->First())
            window->SetKeySelectedLink(first);
    // The bar is looked up again from its handle; a sub-menu parent records the drop-down window
    // as its child bar.
    if (auto* subMenu = dynamic_cast<TdxBarSubMenuControl*>(BarControlOf(barHandle)))
        subMenu->SetChildBar(window);
}

void TdxBarButton::ButtonStyleChanged()
{
    // These notices go to every control of the item through ForEachControl.
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) { c->ButtonStyleChanged(); });
}

void TdxBarButton::DownChanged()
{
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) { c->DownChanged(); });
}

void TdxBarButton::DropDownEnabledChanged()
{
    ForEachControl([](TdxBarItemLink*, TdxBarItemControl* c) { c->DropDownEnabledChanged(); });
}

void TdxBarButton::PaintStyleChanged()
{
    ForEachControl([](TdxBarItemLink* link, TdxBarItemControl* c) {
        // A link whose user set its own paint style (udPaintStyle) keeps it and is not told.
        if (!link->UserDefine().Contains(udPaintStyle))
            c->PaintStyleChanged();
    });
}

} // namespace bars
