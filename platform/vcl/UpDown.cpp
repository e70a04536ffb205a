/*
 * Wraps the standard up-down class. CreateParams turns the framework's fields into window styles,
 * and CreateWnd sends range, position, increment and buddy to each new window. The value setters
 * store their value and send it at once when a window exists. The style setters recreate the
 * window instead, and DestroyWnd reads the live position back first, so the new window starts
 * where the old one stood. The class's notifications come back reflected: UDN_DELTAPOS asks
 * OnChanging whether a step may happen, and the scroll message that follows it reports the arrow
 * through OnClick.
 */
#include "platform/vcl/UpDown.h"

#include "platform/classes/ClassFactory.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/UpDownControl.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TUpDown)

TUpDown::TUpDown(TComponent* owner)
    : TWinControl(owner)
{
    SetControlStyle(TControlStyle { csSetCaption, csOpaque });
    // The default size is 17 by 25 at the current position, tall for the vertical default;
    // SetOrientation swaps width and height.
    SetBounds(Left(), Top(), 17, 25);
}

void TUpDown::Publish(TPublisher<TUpDown>& p)
{
    p.Property("AlignButton", &TUpDown::AlignButton, &TUpDown::SetAlignButton).Default(udRight);
    p.Property("ArrowKeys", &TUpDown::ArrowKeys, &TUpDown::SetArrowKeys).Default(true);
    p.Property("Associate", &TUpDown::Associate, &TUpDown::SetAssociate);
    p.Property("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1);
    p.Property("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
    p.Property("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
    p.Property("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation).Default(udVertical);
    p.Property("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
    p.Property("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands).Default(true);
    p.Property("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap).Default(false);
    p.Event(
        "OnChanging", [](const TUpDown& c) { return c.OnChanging; },
        [](TUpDown& c, TUDChangingEvent e) { c.OnChanging = e; });
    p.Event(
        "OnClick", [](const TUpDown& c) { return c.OnClick; },
        [](TUpDown& c, TUDClickEvent e) { c.OnClick = e; });
}

void TUpDown::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // Takes the standard class's window procedure and cursor, so messages the framework leaves
    // alone reach the up-down class.
    CreateSubClass(params, win::UPDOWN_CLASS);
    // UDS_SETBUDDYINT makes the class write its position as text into the buddy window.
    params.Style
        |= win::UDS_SETBUDDYINT | (alignButton_ == udRight ? win::UDS_ALIGNRIGHT : win::UDS_ALIGNLEFT);
    if (orientation_ == udHorizontal)
        params.Style |= win::UDS_HORZ;
    if (arrowKeys_)
        params.Style |= win::UDS_ARROWKEYS;
    if (!thousands_)
        params.Style |= win::UDS_NOTHOUSANDS;
    if (wrap_)
        params.Style |= win::UDS_WRAP;
}

void TUpDown::CreateWnd()
{
    TWinControl::CreateWnd();
    // A new window starts from the class's own settings, so every value stored while no window
    // existed is sent here, range first.
    SetRange();
    // position_ holds the last set value, or the value DestroyWnd read back before a recreation.
    win::SendMessage(handle_, win::UDM_SETPOS32, 0, position_);
    // Stores increment_ again unchanged; the point is the UDM_SETACCEL it sends.
    SetIncrement(increment_);
    SetBuddy();
}

void TUpDown::SetBuddy()
{
    // Without a window there is nothing to tell; CreateWnd calls this again once the window
    // exists.
    if (!HandleAllocated())
        return;
    // A zero WPARAM detaches any buddy.
    win::SendMessage(
        handle_, win::UDM_SETBUDDY, associate_ ? static_cast<win::WPARAM>(associate_->Handle().raw()) : 0, 0);
    // The bounds are read back only when both controls share this control's framework parent,
    // because the rectangles are mapped into parent_'s client coordinates.
    if (!associate_ || !parent_ || associate_->Parent() != parent_)
        return;
    // Reads a window's screen rectangle, maps both corners into the parent's client area and
    // stores that as the control's bounds, so Left, Top, Width and Height match where the class
    // put the window.
    const auto follow = [this](TWinControl* c) {
        win::RECT r;
        win::GetWindowRect(c->Handle(), &r);
        win::MapWindowPoints(win::HWND(), parent_->Handle(), reinterpret_cast<win::POINT*>(&r), 2);
        c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    follow(associate_);
    follow(this);
}

void TUpDown::DestroyWnd()
{
    // The live position is read before the window goes, so a RecreateWnd keeps it.
    position_ = Position();
    TWinControl::DestroyWnd();
}

void TUpDown::SetRange()
{
    // Min goes in WPARAM and max in LPARAM; a min above max is allowed, and Dispatch then reverses
    // which arrow counts as next.
    if (HandleAllocated())
        win::SendMessage(handle_, win::UDM_SETRANGE32, static_cast<win::WPARAM>(min_), max_);
}

void TUpDown::SetMin(int value)
{
    min_ = value;
    SetRange();
}

void TUpDown::SetMax(int value)
{
    max_ = value;
    SetRange();
}

int TUpDown::Position() const
{
    // While a window exists the user changes the position there, so the window is asked; otherwise
    // the stored value stands.
    if (HandleAllocated())
        return static_cast<int>(win::SendMessage(handle_, win::UDM_GETPOS32, 0, 0));
    return position_;
}

void TUpDown::SetPosition(int value)
{
    position_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::UDM_SETPOS32, 0, value);
}

void TUpDown::SetIncrement(int value)
{
    increment_ = value;
    if (!HandleAllocated())
        return;
    // One acceleration: every step moves by the increment, however long the arrow is held.
    win::UDACCEL accel { 0, static_cast<win::UINT>(value) };
    win::SendMessage(handle_, win::UDM_SETACCEL, 1, reinterpret_cast<win::LPARAM>(&accel));
}

void TUpDown::SetAssociate(TWinControl* control)
{
    // Setting the same control again does nothing. This keeps each FreeNotification matched by one
    // RemoveFreeNotification. A control cannot be its own buddy.
    if (control == associate_ || control == this)
        return;
    if (associate_)
        associate_->RemoveFreeNotification(this);
    associate_ = control;
    // Registers for a notice when the associate is freed, so Notification can drop the pointer.
    if (associate_)
        associate_->FreeNotification(this);
    SetBuddy();
}

void TUpDown::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // The associate is being freed: the pointer is cleared, and the window is told to detach it,
    // so the class no longer writes into a dying window.
    if (operation == opRemove && component == associate_) {
        associate_ = nullptr;
        if (HandleAllocated())
            win::SendMessage(handle_, win::UDM_SETBUDDY, 0, 0);
    }
}

void TUpDown::SetWrap(bool value)
{
    // These styles are read only when the window is created, so a change recreates the window and
    // CreateParams picks up the new value.
    if (value != wrap_) {
        wrap_ = value;
        RecreateWnd();
    }
}

void TUpDown::SetArrowKeys(bool value)
{
    if (value != arrowKeys_) {
        arrowKeys_ = value;
        RecreateWnd();
    }
}

void TUpDown::SetThousands(bool value)
{
    if (value != thousands_) {
        thousands_ = value;
        RecreateWnd();
    }
}

void TUpDown::SetAlignButton(TUDAlignButton value)
{
    if (value != alignButton_) {
        alignButton_ = value;
        RecreateWnd();
    }
}

void TUpDown::SetOrientation(TUDOrientation value)
{
    if (value == orientation_)
        return;
    orientation_ = value;
    // Outside loading, width and height swap, for example 17 by 25 becomes 25 by 17. While
    // loading, the streamed bounds already suit the orientation being read.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

bool TUpDown::CanChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TUpDown::Click(TUDBtnType button)
{
    if (OnClick)
        OnClick(this, button);
}

void TUpDown::Dispatch(TMessage& m)
{
    if (DispatchToStandardClassFirst(m))
        return;
    switch (m.Msg) {
    case CN_NOTIFY: {
        const auto* hdr = reinterpret_cast<const win::NMHDR*>(m.LParam);
        if (hdr && hdr->code == win::UDN_DELTAPOS) {
            // The delta is kept for the scroll message that follows the step. A Result of 1
            // cancels the step when OnChanging refuses it.
            lastDelta_ = reinterpret_cast<const win::NMUPDOWN*>(m.LParam)->iDelta;
            m.Result = CanChange() ? 0 : 1;
            return;
        }
        TWinControl::Dispatch(m);
        return;
    }
    case CN_HSCROLL:
    case CN_VSCROLL:
        // SB_THUMBPOSITION comes after a step is done; position_ is refreshed from the window
        // first.
        if (win::LOWORD(m.WParam) == win::SB_THUMBPOSITION) {
            position_ = Position();
            // A positive delta is btNext in a normal range, for example min 0, max 100, delta +1.
            // With min 100 and max 0, the same +1 gives false == false as false, so btPrev.
            Click((lastDelta_ > 0) == (min_ <= max_) ? btNext : btPrev);
        }
        return;
    default:
        TWinControl::Dispatch(m);
    }
}

} // namespace vcl
