/*
 * Implements the control that draws a sub-menu entry on a toolbar or menu and opens and closes its
 * sub-menu window. A single pending record shared by all controls drives the hover delay: moving
 * into a row in a menu starts a timer that opens the sub-menu, and leaving the row starts one that
 * closes it. Starting a new wait cancels the old one. OpenSubMenu fires the item's popup and
 * click, builds the window from the item's links and positions it beside the row or below it. The
 * events it fires may free the control, so it checks that the control is still alive after each
 * one.
 */
#include "bars/dxBarSubItemControl.h"

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

namespace bars {

namespace {

// This factory is entered in the class info below under the control's name.
TdxBarItemControl* CreateSubItemControl(TdxBarItemLink* link)
{
    return new TdxBarSubItemControl(link);
}

const TdxBarItemControlClassInfo kSubItemControl { "TdxBarSubItemControl", &CreateSubItemControl };

// The one control waiting on the hover timer: to open its sub-menu, or to close it.
struct PendingHover {
    // The control is held through an object link, so a freed control reads as a null Ref, not a
    // dangling pointer.
    lookandfeel::TcxObjectLink* control = nullptr;
    // A timer id of 0 means no timer is running.
    win::UINT_PTR timer = 0;
    // True opens the sub-menu when the timer fires, and false closes it.
    bool open = false;
};

PendingHover& Pending()
{
    // This single record is shared by all sub-item controls, so only one hover wait exists at a
    // time.
    static PendingHover pending;
    return pending;
}

TdxBarSubItemControl* PendingControl()
{
    const PendingHover& p = Pending();
    return p.control && p.control->Ref ? static_cast<TdxBarSubItemControl*>(p.control->Ref) : nullptr;
}

void CancelPending()
{
    PendingHover& p = Pending();
    // The timer was set without a window, so it is killed by id with a null window handle.
    if (p.timer)
        win::KillTimer(win::HWND(), p.timer);
    lookandfeel::cxRemoveObjectLink(p.control);
    p = {};
}

void HoverTimerProc(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
{
    TdxBarSubItemControl* control = PendingControl();
    // The direction is read before the handlers run, because they may start a new wait.
    const bool open = Pending().open;
    try {
        if (control) {
            if (open)
                control->ControlActivate(true);
            else
                control->ControlInactivate(true);
        }
    } catch (...) {
        // A handler's failure must not leave the timer running.
    }
    // If a handler started a new wait with a different timer, only the timer that fired is killed
    // and the new wait is left in place.
    if (Pending().timer == id || !Pending().timer)
        CancelPending();
    else
        win::KillTimer(win::HWND(), id);
}

void StartPending(TdxBarSubItemControl* control, bool open)
{
    CancelPending();
    PendingHover& p = Pending();
    p.control = lookandfeel::cxAddObjectLink(control);
    p.open = open;
    // The wait time is clamped so it is never negative: a setting of -5 becomes a 0 ms timer.
    p.timer = win::SetTimer(
        win::HWND(), 0, static_cast<win::UINT>(dxBarWaitForSubMenuTime > 0 ? dxBarWaitForSubMenuTime : 0),
        &HoverTimerProc);
}

} // namespace

TdxBarSubItemControl* dxBarPendingSubItemControl()
{
    return PendingControl();
}

TdxBarItemControlClass TdxBarSubItemControl::StaticControlClass()
{
    return &kSubItemControl;
}

TdxBarSubItemControl::~TdxBarSubItemControl()
{
    // A wait that points at this control is dropped before the control goes.
    if (PendingControl() == this)
        CancelPending();
    if (TdxBarSubMenuControl* sub = GetSubMenuControl())
        sub->Hide();
    // This calls the base class's deactivation directly, so no close delay starts and no close-up
    // event fires.
    TdxBarItemControl::ControlInactivate(true);
}

TCustomdxBarSubItem* TdxBarSubItemControl::SubItem() const
{
    return dynamic_cast<TCustomdxBarSubItem*>(Item());
}

TdxBarSubMenuControl* TdxBarSubItemControl::GetSubMenuControl() const
{
    TCustomdxBarSubItem* item = SubItem();
    // The result is null when the item is not a sub item or its links' window is not a sub-menu.
    return item ? dynamic_cast<TdxBarSubMenuControl*>(item->ItemLinks()->BarControl()) : nullptr;
}

TCustomdxBarControl* TdxBarSubItemControl::GetOwnedBarControl() const
{
    return GetSubMenuControl();
}

void TdxBarSubItemControl::CreateSubMenuControl()
{
    if (TCustomdxBarSubItem* item = SubItem())
        item->ItemLinks()->CreateBarControl();
}

int TdxBarSubItemControl::Width(TdxBarPaintType) const
{
    TCustomdxBarControl* bar = Parent();
    return bar ? bar->Painter()->SubItemControlDefaultWidth(const_cast<TdxBarSubItemControl*>(this)) : 0;
}

int TdxBarSubItemControl::Height(TdxBarPaintType) const
{
    TCustomdxBarControl* bar = Parent();
    return bar ? bar->Painter()->SubItemControlDefaultHeight(const_cast<TdxBarSubItemControl*>(this)) : 0;
}

void TdxBarSubItemControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    TCustomdxBarControl* bar = Parent();
    // A rectangle of zero width is not painted.
    if (!bar || r.right == r.left)
        return;
    // The row is drawn as open only while it is active and its sub-menu window exists.
    const bool open = IsActive() && GetSubMenuControl();
    bar->Painter()->SubItemControlDraw(
        const_cast<TdxBarSubItemControl*>(this), canvas->Handle(), r, selected, open, type);
}

void TdxBarSubItemControl::ControlActivate(bool immediate)
{
    if (!HasSubMenu())
        return;
    // If the sub-menu is already open, a control of the same item in another window closes it
    // first. Otherwise this control already holds it, so only its own wait is dropped.
    if (GetSubMenuControl()) {
        // Another row of the same item (in another window) holding the sub-menu gives it up.
        TdxBarItem* item = Item();
        TdxBarItemLink* current = item ? item->GetCurItemLink() : nullptr;
        TdxBarItemControl* holder = current ? current->Control() : nullptr;
        if (holder && holder != this) {
            holder->ControlInactivate(true);
        } else {
            if (PendingControl() == this)
                CancelPending();
            return;
        }
    }
    TdxBarItemControl::ControlActivate(immediate);
    TdxBarManager* manager = GetBarManager();
    const bool designing = manager && manager->IsDesigning();
    // A disabled item opens only at design time.
    if (!Enabled() && !designing)
        return;
    TCustomdxBarControl* bar = Parent();
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(bar);
    if (!menu) {
        // Toolbars open their sub-menus only while customizing or navigated by the keyboard.
        if (!Customizing(this) && !immediate)
            return;
    } else if (!immediate && !Customizing(this)) {
        // Another control's wait is cancelled. That control is closed too, unless it sits on the
        // window this menu hangs from.
        if (TdxBarSubItemControl* other = PendingControl(); other && other != this) {
            const bool onParentMenu = other->Parent() && other->Parent() == menu->ParentBar();
            CancelPending();
            if (!onParentMenu) {
                try {
                    other->ControlInactivate(true);
                } catch (...) {
                }
            }
        }
        // Hovering inside a menu opens the sub-menu only after the timer fires.
        StartPending(this, true);
        return;
    }
    OpenSubMenu();
}

void TdxBarSubItemControl::OpenSubMenu()
{
    if (PendingControl() == this)
        CancelPending();
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return;
    // The item's events may free the item, this control or its window.
    lookandfeel::TcxObjectLink* self = lookandfeel::cxAddObjectLink(this);
    const TBarControlHandle barHandle = bar->BarHandle();
    vcl::TWeakLink<TdxBarItem> item(Item());
    auto alive = [&] { return self->Ref && item && BarControlExists(barHandle); };
    if (TCustomdxBarSubItem* subItem = SubItem())
        subItem->DoPopup();
    if (alive())
        item->DirectClick();
    if (alive())
        CreateSubMenuControl();
    TdxBarSubMenuControl* sub = alive() ? GetSubMenuControl() : nullptr;
    // The link is released before the sub-menu is positioned, so no early return can leak it.
    lookandfeel::cxRemoveObjectLink(self);
    if (!sub)
        return;
    // Where the painter gives menus shadows, the menu hangs joined to the entry that opened it.
    if (HasShadow()) {
        sub->SetOwnerBounds(ScreenRect());
        sub->SetOwnerControl(bar);
    }
    const win::RECT r = ItemRect();
    win::POINT origin { r.right, r.top };
    // For example, with an item rectangle of {10,20,110,40}, a menu places the sub-menu at x 110
    // and y 20 minus its border, with an owner size of 100 by 0. A horizontal toolbar places it at
    // (10,40), with an owner size of 0 by 20.
    if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(bar)) {
        origin.y -= menu->BorderSize();
        sub->SetOwnerSize(r.right - r.left, 0);
    } else if (IsVerticalToolbar(bar)) {
        // An upright toolbar opens the menu beside the entry.
        sub->SetOwnerSize(r.right - r.left, 0);
    } else {
        origin = { r.left, r.bottom };
        sub->SetOwnerSize(0, r.bottom - r.top);
    }
    // The point is turned into screen coordinates only when the window has a handle.
    if (bar->HandleAllocated())
        win::ClientToScreen(bar->WindowHandle(), &origin);
    sub->SetLeft(origin.x);
    sub->SetTop(origin.y);
    sub->SetSubItemControl(this);
    bar->SetChildBar(sub);
    sub->SetParentBar(bar);
    sub->SetSubItemControl(this);
    // A toolbar entry is repainted before the sub-menu shows.
    if (!dynamic_cast<TdxBarSubMenuControl*>(bar))
        Repaint();
    // Only a mouse click animates the opening, and the flag is cleared so the next opening starts
    // without it.
    sub->SetAnimate(clickedByMouse_);
    clickedByMouse_ = false;
    sub->Show();
    Repaint();
}

void TdxBarSubItemControl::ControlInactivate(bool immediate)
{
    if (!HasSubMenu())
        return;
    TCustomdxBarControl* bar = Parent();
    const bool menuWindow = dynamic_cast<TdxBarSubMenuControl*>(bar) != nullptr;
    // Inside a menu, leaving the row closes the sub-menu only after a delay. That delay is skipped
    // while another wait runs, while the window is being destroyed and while customizing.
    if (menuWindow && !immediate && !PendingControl() && !bar->ComponentState().Contains(vcl::csDestroying)
        && !Customizing(this)) {
        // Leaving the row closes its sub-menu only when the mouse does not come back in time.
        StartPending(this, false);
        return;
    }
    TdxBarSubMenuControl* sub = GetSubMenuControl();
    // The sub-menu is detached from this control before it is hidden.
    if (sub)
        sub->SetSubItemControl(nullptr);
    TdxBarItemControl::ControlInactivate(immediate);
    if (PendingControl() == this)
        CancelPending();
    // The weak link detects an item that was freed while the sub-menu was hiding.
    vcl::TWeakLink<TdxBarItem> item(Item());
    if (sub)
        sub->Hide();
    if (!menuWindow)
        Repaint();
    // The close-up event fires only when a sub-menu was open and the item survived.
    if (sub && item)
        if (auto* subItem = dynamic_cast<TCustomdxBarSubItem*>(item.Get()))
            subItem->DoCloseUp();
}

void TdxBarSubItemControl::ControlClick(bool byMouse)
{
    if (!GetSubMenuControl()) {
        // When the click comes from the keyboard, the first selectable entry of the new sub-menu
        // is selected.
        ControlActivate(true);
        if (!byMouse)
            if (TdxBarSubMenuControl* sub = GetSubMenuControl())
                if (TdxBarItemLink* first = sub->NextSelectable(nullptr, true))
                    sub->SetKeySelectedItem(first->Control());
        return;
    }
    TdxBarManager* manager = GetBarManager();
    // With a sub-menu already open, a click closes it only while customizing or in the standard
    // paint style.
    if (Customizing(this) || (manager && manager->GetPaintStyle() == bmsStandard))
        ControlInactivate(true);
}

bool TdxBarSubItemControl::WantsKey(int key) const
{
    // The Right key is taken only by rows inside sub-menu windows.
    return key == win::VK_RIGHT && dynamic_cast<TdxBarSubMenuControl*>(Parent());
}

void TdxBarSubItemControl::KeyDown(int key)
{
    if (key == win::VK_RIGHT)
        Click(false);
}

bool TdxBarSubItemControl::WantsDblClick() const
{
    TdxBarManager* manager = GetBarManager();
    // At design time a double click is never wanted.
    return TdxBarItemControl::WantsDblClick() && !(manager && manager->IsDesigning());
}

} // namespace bars
