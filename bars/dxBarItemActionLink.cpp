/*
 * Decides, value by value, whether the bound item still follows its action, and passes an action's
 * new value on to the item only while it does. Each Is…Linked check first asks the base action
 * link, then compares the item's current value with the action's. Each Set… call goes through the
 * item's own setter only when that check passes, so a value changed on the item itself stays as it
 * is.
 */
#include "bars/dxBarItemActionLink.h"

#include "bars/dxBarButton.h"
#include "bars/dxBarItem.h"

namespace bars {

TdxBarItemActionLink::TdxBarItemActionLink(TdxBarItem* client)
    : vcl::TActionLink(client)
    , client_(client)
{
}

bool TdxBarItemActionLink::IsCaptionLinked()
{
    return vcl::TActionLink::IsCaptionLinked() && client_->Caption() == CustomAction()->Caption();
}

bool TdxBarItemActionLink::IsCheckedLinked()
{
    auto* button = dynamic_cast<TdxBarButton*>(client_);
    // Only a button has a checked state: for any other item the dynamic cast gives null and the
    // check fails, which is why SetChecked can cast without testing again.
    return vcl::TActionLink::IsCheckedLinked() && button && button->Down() == CustomAction()->Checked();
}

bool TdxBarItemActionLink::IsEnabledLinked()
{
    return vcl::TActionLink::IsEnabledLinked() && client_->Enabled() == CustomAction()->Enabled();
}

bool TdxBarItemActionLink::IsHelpContextLinked()
{
    return vcl::TActionLink::IsHelpContextLinked() && client_->HelpContext() == CustomAction()->HelpContext();
}

bool TdxBarItemActionLink::IsHintLinked()
{
    // A hint taken from the caption also counts as linked, so the action's hint replaces it.
    return vcl::TActionLink::IsHintLinked()
        && (client_->Hint() == CustomAction()->Hint() || client_->IsHintFromCaption());
}

bool TdxBarItemActionLink::IsImageIndexLinked()
{
    return vcl::TActionLink::IsImageIndexLinked()
        && client_->GetActionImageIndex() == CustomAction()->ImageIndex();
}

bool TdxBarItemActionLink::IsShortCutLinked()
{
    return vcl::TActionLink::IsShortCutLinked() && client_->ShortCut() == CustomAction()->ShortCut();
}

bool TdxBarItemActionLink::IsVisibleLinked()
{
    if (!vcl::TActionLink::IsVisibleLinked())
        return false;
    // While the item loads, SetVisible stores only LoadedVisible, so the comparison has to use
    // that value instead of Visible.
    const TdxBarItemVisible visible = client_->GetIsLoading() ? client_->LoadedVisible() : client_->Visible();
    return visible == VisibleTodxBarVisible(CustomAction()->Visible());
}

bool TdxBarItemActionLink::IsOnExecuteLinked()
{
    // The execute handler follows the action only while OnClick is the action's handler and not
    // one set on the item itself.
    return vcl::TActionLink::IsOnExecuteLinked() && client_->OnClickIsActions();
}

void TdxBarItemActionLink::SetCaption(const std::string& value)
{
    if (IsCaptionLinked())
        client_->SetCaption(value);
}

void TdxBarItemActionLink::SetChecked(bool value)
{
    if (IsCheckedLinked())
        static_cast<TdxBarButton*>(client_)->SetDown(value);
}

void TdxBarItemActionLink::SetEnabled(bool value)
{
    if (IsEnabledLinked())
        client_->SetEnabled(value);
}

void TdxBarItemActionLink::SetHelpContext(int value)
{
    if (IsHelpContextLinked())
        client_->SetHelpContext(value);
}

void TdxBarItemActionLink::SetHint(const std::string& value)
{
    if (IsHintLinked())
        client_->SetHint(value);
}

void TdxBarItemActionLink::SetImageIndex(int value)
{
    if (IsImageIndexLinked())
        client_->SetActionImageIndex(value);
}

void TdxBarItemActionLink::SetShortCut(rtl::TShortCut value)
{
    if (IsShortCutLinked())
        client_->SetShortCut(value);
}

void TdxBarItemActionLink::SetVisible(bool value)
{
    if (IsVisibleLinked())
        client_->SetVisible(VisibleTodxBarVisible(value));
}

void TdxBarItemActionLink::SetOnExecute(const vcl::TNotifyEvent& handler)
{
    if (IsOnExecuteLinked())
        client_->SetOnClickFromAction(handler);
}

} // namespace bars
