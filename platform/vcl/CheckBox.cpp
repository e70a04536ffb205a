/*
 * Implements the check box over the window class BUTTON with style BS_3STATE, which draws the
 * check but does not change it when clicked. A click arrives as a reflected BN_CLICKED; Toggle
 * picks the next state, and SetState sends it to the window with BM_SETCHECK and fires Click. The
 * state lives in state_, so it outlives the window, and CreateWnd copies it into each new window.
 */
#include "platform/vcl/CheckBox.h"

#include "platform/classes/ClassFactory.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/WindowStyles.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomCheckBox)
VCL_IMPLEMENT_CLASS(TCheckBox)

TCustomCheckBox::TCustomCheckBox(TComponent* owner)
    : TButtonControl(owner)
{
    SetControlStyle(TControlStyle { csSetCaption, csDoubleClicks, csOpaque });
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
}

void TCustomCheckBox::Publish(TPublisher<TCustomCheckBox>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
    // Checked is written only for cbChecked. State is written whenever it is not cbUnchecked, so
    // it is the only property that carries cbGrayed.
    p.Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked)
        .Stored([](const TCustomCheckBox& c) { return c.State() == cbChecked; });
    p.Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(cbUnchecked);
}

void TCustomCheckBox::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    CreateSubClass(params, win::WC_BUTTON);
    params.Style |= win::WS_TABSTOP | win::BS_3STATE;
}

void TCustomCheckBox::CreateWnd()
{
    TButtonControl::CreateWnd();
    // The enum values 0, 1 and 2 match BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE, so state_
    // is passed without conversion.
    win::SendMessage(handle_, win::BM_SETCHECK, static_cast<win::WPARAM>(state_), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState state)
{
    if (state == state_)
        return;
    state_ = state;
    if (HandleAllocated())
        win::SendMessage(handle_, win::BM_SETCHECK, static_cast<win::WPARAM>(state_), 0);
    // An unchanged state returns early, so Click fires only on a real change, and never while
    // csLoading is set.
    if (!ComponentState().Contains(csLoading))
        Click();
}

void TCustomCheckBox::Toggle()
{
    switch (state_) {
    case cbUnchecked:
        SetState(allowGrayed_ ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TCustomCheckBox::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    // The button's own click comes back reflected; its BS_3STATE style leaves the check alone, so
    // Toggle makes the change.
    case CN_COMMAND:
        if (win::HIWORD(m.WParam) == win::BN_CLICKED)
            Toggle();
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(m.WParam, Caption()) && CanFocus()) {
            SetFocus();
            // Toggles only if focus really arrived. A Result of 1 marks the accelerator as
            // handled, while an unmatched key goes on to the base class.
            if (Focused())
                Toggle();
            m.Result = 1;
            return;
        }
        TButtonControl::Dispatch(m);
        return;
    default:
        TButtonControl::Dispatch(m);
    }
}

} // namespace vcl
