/*
 * Implements a radio button on the standard button class. The checked state lives in checked_ and
 * is mirrored into the window with BM_SETCHECK. Clicks and accelerator keys come in through
 * Dispatch and end in SetChecked(true), which unchecks the other TRadioButton children of the same
 * parent and then fires Click. CreateWnd sends the stored state again, so a recreated window shows
 * the same check.
 */
#include "platform/vcl/RadioButton.h"

#include "platform/classes/ClassFactory.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/WindowStyles.h"

#include <vector>

namespace vcl {

VCL_IMPLEMENT_CLASS(TRadioButton)

TRadioButton::TRadioButton(TComponent* owner)
    : TButtonControl(owner)
{
    SetControlStyle(TControlStyle { csSetCaption, csDoubleClicks, csOpaque });
    SetBounds(Left(), Top(), 113, 17);
}

void TRadioButton::Publish(TPublisher<TRadioButton>& p)
{
    p.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
}

void TRadioButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    CreateSubClass(params, win::WC_BUTTON);
    // BS_RADIOBUTTON is the non-automatic style, so the window never checks itself; SetChecked is
    // the only path that changes the check.
    params.Style |= win::BS_RADIOBUTTON;
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    win::SendMessage(handle_, win::BM_SETCHECK, checked_ ? win::BST_CHECKED : win::BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool value)
{
    if (value == checked_)
        return;
    checked_ = value;
    SetTabStop(value);
    if (HandleAllocated())
        win::SendMessage(handle_, win::BM_SETCHECK, value ? win::BST_CHECKED : win::BST_UNCHECKED, 0);
    // Unchecking stops here, so it neither touches siblings nor fires Click.
    if (!value)
        return;
    // The siblings are collected first: a click handler may move or free controls.
    if (TWinControl* parent = Parent()) {
        // Weak links turn a sibling freed by an earlier handler into null, which the loop skips;
        // each already-unchecked sibling returns at once from its own SetChecked.
        std::vector<TWeakLink<TControl>> siblings;
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                siblings.emplace_back(other);
        for (auto& link : siblings)
            if (auto* other = static_cast<TRadioButton*>(link.Get()))
                other->SetChecked(false);
    }
    // While the form is being read, the state is set without firing Click.
    if (!ComponentState().Contains(csLoading))
        Click();
}

void TRadioButton::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CN_COMMAND:
        switch (win::HIWORD(m.WParam)) {
        case win::BN_CLICKED:
            // A click on a button already checked reaches SetChecked(true), which returns early,
            // so no second Click fires.
            if (!ClicksDisabled())
                SetChecked(true);
            break;
        case win::BN_DOUBLECLICKED:
            DblClick();
            break;
        default:
            break;
        }
        // CN_COMMAND is fully handled here and never reaches TButtonControl.
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(m.WParam, Caption()) && CanFocus()) {
            SetFocus();
            // The check follows only if focus actually arrived; the character is marked handled
            // either way.
            if (Focused())
                SetChecked(true);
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
