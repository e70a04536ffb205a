/*
 * A context-menu component that registers with one bar manager when built, keeps a font either
 * copied from that manager or its own, and shows its item links in a sub-menu window. Popup ends
 * any mouse mode and capture, creates the window over the item links and routes the window's popup
 * and close-up notifications into SubMenuPopup and SubMenuCloseUp, which keep shown_. Unless in
 * drop-down mode, Popup then stays in RunLoop until shown_ is false or the menu is freed. PopupEx
 * sets owner size, animation and bounds for a single Popup and resets them after it. Shortcut
 * checks are passed to the item links.
 */
#include "bars/dxBarPopupMenu.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"

#include <utility>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarPopupMenu)

TdxBarPopupMenu::TdxBarPopupMenu(vcl::TComponent* owner)
    : vcl::TComponent(owner)
{
    // The check comes before anything is allocated, so a raise leaves nothing to free.
    if (dxBarManagerList().empty())
        throw rtl::Exception(lookandfeel::cxGetResourceString(&dxSBAR_NOBARMANAGERS));
    backgroundBitmap_ = vcl::MakeOwned<vcl::TBitmap>();
    // A form owner with its own manager decides; any other owner, or a form without a manager,
    // gets the first registered manager.
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(owner))
        barManager_ = GetBarManagerByForm(form);
    if (!barManager_)
        barManager_ = dxBarManagerList().front();
    font_ = vcl::MakeOwned<vcl::TFont>();
    font_->Assign(barManager_->Font());
    // The handler is attached after the first Assign, so copying the manager's font does not
    // switch the menu to its own font.
    font_->OnChange = [this](rtl::TObject* sender) { FontChanged(sender); };
    itemLinks_ = std::make_unique<TdxBarItemLinks>(barManager_);
    itemLinks_->SetOwner(this);
    itemLinks_->SetUseRecentItems(false);
    // Paired with RemovePopupMenu in the destructor and in SetBarManager, so the manager's list
    // never keeps a freed menu.
    barManager_->AddPopupMenu(this);
}

TdxBarPopupMenu::~TdxBarPopupMenu()
{
    if (barManager_)
        barManager_->RemovePopupMenu(this);
    // A menu freed while it shows (by a click handler) takes its window with it.
    if (TdxBarSubMenuControl* window = SubMenuControl()) {
        // The callbacks are cleared before Hide, so hiding the window cannot call SubMenuCloseUp
        // or SubMenuPopup on a menu being destroyed.
        window->OnCloseUp = nullptr;
        window->OnPopup = nullptr;
        window->Hide();
    }
    lookandfeel::cxRemoveObjectLink(std::exchange(dropDownOwner_, nullptr));
    itemLinks_.reset();
    font_.reset();
    // The handle belongs to the menu; FontChanged creates it with CloneFont.
    if (fontHandle_)
        win::DeleteObject(fontHandle_);
    barManager_ = nullptr;
    backgroundBitmap_.reset();
}

void TdxBarPopupMenu::Publish(vcl::TPublisher<TdxBarPopupMenu>& p)
{
    using M = TdxBarPopupMenu;
    p.Property("BackgroundBitmap", &M::BackgroundBitmap, &M::SetBackgroundBitmap);
    p.Property("BarManager", &M::BarManager, &M::SetBarManager);
    p.Property("BarSize", &M::BarSize, &M::SetBarSize).Default(0);
    p.Property("Font", &M::Font, &M::SetFont).Stored([](const M& m) { return m.UseOwnFont(); });
    p.Property("ItemLinks", &M::ItemLinks, &M::SetItemLinks);
    p.Property("UseOwnFont", &M::UseOwnFont, &M::SetUseOwnFont);
    p.Property("UseRecentItems", &M::UseRecentItems, &M::SetUseRecentItems).Default(false);
    p.Event("OnCloseUp", [](const M& m) { return m.OnCloseUp; }, [](M& m, vcl::TNotifyEvent e) { m.OnCloseUp = e; });
    p.Event("OnPaintBar", [](const M& m) { return m.OnPaintBar; },
        [](M& m, TdxBarPaintSubMenuBarEvent e) { m.OnPaintBar = std::move(e); });
    p.Event("OnPopup", [](const M& m) { return m.OnPopup; }, [](M& m, vcl::TNotifyEvent e) { m.OnPopup = e; });
}

void TdxBarPopupMenu::SetBarManager(TdxBarManager* manager)
{
    if (manager == barManager_)
        return;
    if (!manager && !ComponentState().Contains(vcl::csDestroying))
        return;
    // The menu and its links change lists together, so the old manager neither frees the menu
    // nor is asked for it later.
    if (barManager_)
        barManager_->RemovePopupMenu(this);
    barManager_ = manager;
    // The links follow the manager, so their items resolve against the same manager as the menu.
    if (itemLinks_)
        itemLinks_->SetBarManager(manager);
    if (!manager)
        return;
    manager->AddPopupMenu(this);
    // A menu without its own font takes the new manager's font at once.
    if (!useOwnFont_)
        ManagerFontChanged();
}

void TdxBarPopupMenu::ManagerFontChanged()
{
    if (useOwnFont_ || !barManager_)
        return;
    // The flag tells FontChanged, which font_'s OnChange calls during Assign, that this change is
    // not the user's.
    internalFontChange_ = true;
    font_->Assign(barManager_->Font());
    internalFontChange_ = false;
}

void TdxBarPopupMenu::FontChanged(rtl::TObject*)
{
    // Any change made from outside, such as SetFont or editing Font, switches the menu to its own
    // font.
    if (!internalFontChange_)
        useOwnFont_ = true;
    if (!useOwnFont_)
        return;
    const win::HFONT old = fontHandle_;
    // The new handle is made before the old one is deleted, so FontHandle never returns a deleted
    // handle.
    fontHandle_ = CloneFont(font_.get());
    if (old)
        win::DeleteObject(old);
}

TdxBarSubMenuControl* TdxBarPopupMenu::SubMenuControl() const
{
    return itemLinks_ ? dynamic_cast<TdxBarSubMenuControl*>(itemLinks_->BarControl()) : nullptr;
}

void TdxBarPopupMenu::SetUseOwnFont(bool v)
{
    if (useOwnFont_ == v)
        return;
    useOwnFont_ = v;
    internalFontChange_ = true;
    // The flag stays set across both branches: when switching off, it keeps the Assign from
    // turning the own font back on; when switching on, useOwnFont_ is already true, so FontChanged
    // only makes a fresh handle.
    if (!v) {
        if (barManager_)
            font_->Assign(barManager_->Font());
        if (fontHandle_)
            win::DeleteObject(std::exchange(fontHandle_, win::HFONT()));
    } else {
        FontChanged(font_.get());
    }
    internalFontChange_ = false;
}

void TdxBarPopupMenu::SetUseRecentItems(bool v)
{
    useRecentItems_ = v;
    itemLinks_->SetUseRecentItems(v);
}

void TdxBarPopupMenu::Loaded()
{
    vcl::TComponent::Loaded();
    // The links finish loading after the component's own streamed properties are in place.
    itemLinks_->Loaded(true);
}

void TdxBarPopupMenu::DoPaintBar(vcl::TCanvas* canvas, const win::RECT& r)
{
    if (OnPaintBar)
        OnPaintBar(this, canvas, r);
}

void TdxBarPopupMenu::SubMenuPopup(rtl::TObject*)
{
    // shown_ is what RunLoop and PopupEx's callers watch to know the menu is up.
    shown_ = true;
    if (OnPopup)
        OnPopup(this);
}

void TdxBarPopupMenu::SetDropDownOwner(TdxBarButtonControl* control)
{
    lookandfeel::cxRemoveObjectLink(std::exchange(dropDownOwner_, nullptr));
    dropDownOwner_ = lookandfeel::cxAddObjectLink(control);
}

void TdxBarPopupMenu::SubMenuCloseUp(rtl::TObject*)
{
    // The exchange releases the link exactly once; Ref is null when the button has been freed, so
    // DoCloseUp reaches only a live button.
    if (lookandfeel::TcxObjectLink* owner = std::exchange(dropDownOwner_, nullptr)) {
        if (owner->Ref)
            static_cast<TdxBarButtonControl*>(owner->Ref)->DoCloseUp();
        lookandfeel::cxRemoveObjectLink(owner);
    }
    shown_ = false;
    if (OnCloseUp)
        OnCloseUp(this);
}

void TdxBarPopupMenu::Popup(int x, int y)
{
    // A re-entrant Popup, for example from a click handler, returns while the window still exists.
    if (itemLinks_->BarControl())
        return;
    vcl::TCustomForm* form = dynamic_cast<vcl::TCustomForm*>(Owner());
    if (!form && barManager_)
        form = dynamic_cast<vcl::TCustomForm*>(barManager_->Owner());
    // Pending mouse modes on the form and any window with capture are cancelled, so a drag or
    // pressed control does not keep input from the menu.
    if (form)
        form->SendCancelMode(nullptr);
    if (const win::HWND capture = win::GetCapture()) {
        win::SendMessage(capture, vcl::CM_CANCELMODE, 0, 0);
        win::ReleaseCapture();
    }
    auto* window = vcl::Create<TdxBarSubMenuControl>(itemLinks_.get());
    window->SetLeft(x);
    window->SetTop(y);
    if (ownerBounds_)
        window->SetOwnerBounds(*ownerBounds_);
    window->SetParentBar(parentBar_);
    window->SetOwnerSize(ownerWidth_, ownerHeight_);
    if (auto* owner = dynamic_cast<vcl::TWinControl*>(Owner()))
        window->SetOwnerWindow(owner->Handle());
    window->OnCloseUp = [this](rtl::TObject* sender) { SubMenuCloseUp(sender); };
    window->OnPopup = [this](rtl::TObject* sender) { SubMenuPopup(sender); };
    window->SetAnimate(allowAnimation_);
    // The handle is taken before Show because Show may free the window; BarControlOf finds only a
    // window that still exists.
    const TBarControlHandle handle = window->BarHandle();
    try {
        window->Show();
    } catch (...) {
        if (TCustomdxBarControl* live = BarControlOf(handle))
            live->HideAll();
        throw;
    }
    // In drop-down mode Popup returns once the window shows; the close arrives later through
    // SubMenuCloseUp.
    if (dropDownMode_)
        return;
    RunLoop();
}

// The menu's own loop: it ends when the menu has closed, and hands the first message taken after
// the close (typically the click that closed it from outside) back to the queue.
void TdxBarPopupMenu::RunLoop()
{
    // The weak link turns null if a dispatched message frees the menu, so the loop never reads a
    // freed object.
    vcl::TWeakLink<TdxBarPopupMenu> self(this);
    win::MSG msg;
    while (GetLoopMessage(msg)) {
        // A click handler may have freed the menu; it closed with it.
        if (!self || !shown_) {
            // A null message only asked the loop to look at the menu again.
            if (msg.message != win::WM_NULL)
                win::PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            return;
        }
        // WM_COMMAND messages are taken off the queue and not dispatched while the menu shows.
        if (msg.message != win::WM_COMMAND) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
        // Checked again after dispatch so the loop ends as soon as the menu closes, without
        // waiting for another message.
        if (!self || !shown_)
            return;
    }
}

void TdxBarPopupMenu::PopupEx(
    int x, int y, int ownerWidth, int ownerHeight, bool allowAnimation, const win::RECT* ownerBounds)
{
    ownerWidth_ = ownerWidth;
    ownerHeight_ = ownerHeight;
    allowAnimation_ = allowAnimation;
    // The pointer is used only during this call; the scope exit clears it.
    ownerBounds_ = ownerBounds;
    vcl::TWeakLink<TdxBarPopupMenu> self(this);
    rtl::ScopeExit forgetOwner([&] {
        // A menu freed during Popup must not be written to, so the reset is skipped.
        if (!self)
            return;
        ownerWidth_ = ownerHeight_ = 0;
        allowAnimation_ = true;
        // The rectangle was the caller's for this call only.
        ownerBounds_ = nullptr;
    });
    Popup(x, y);
}

void TdxBarPopupMenu::PopupFromCursorPos()
{
    win::POINT p {};
    win::GetCursorPos(&p);
    Popup(p.x, p.y);
}

bool TdxBarPopupMenu::IsShortCut(rtl::TShortCut shortCut)
{
    return itemLinks_->IsShortCut(shortCut);
}

bool TdxBarPopupMenu::IsShortCutKey(vcl::TMessage& message)
{
    // GetKeyState is negative while a key is down; lParam bit 29 is the key message's context
    // code, set when Alt is held. A result of 0 means the key makes no shortcut, so the item links
    // are not asked.
    const rtl::TShortCut shortCut = dxBarShortCutOf(message.WParam, win::GetKeyState(win::VK_SHIFT) < 0,
        win::GetKeyState(win::VK_CONTROL) < 0, (message.LParam & 0x20000000) != 0);
    return shortCut != 0 && IsShortCut(shortCut);
}

} // namespace bars
