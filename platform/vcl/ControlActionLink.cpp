/*
 * Forwards each property an action pushes through this link straight to the control the link was
 * made for; the link keeps the control as a plain pointer and holds no value of its own.
 */
#include "platform/vcl/ControlActionLink.h"

#include "platform/vcl/Control.h"

namespace vcl {

TControlActionLink::TControlActionLink(TControl* client)
    : TActionLink(client)
    , client_(client)
{
}

void TControlActionLink::SetCaption(const std::string& value)
{
    client_->SetCaption(value);
}

void TControlActionLink::SetEnabled(bool value)
{
    client_->SetEnabled(value);
}

void TControlActionLink::SetHint(const std::string& value)
{
    client_->SetHint(value);
}

void TControlActionLink::SetHelpContext(int value)
{
    client_->SetHelpContext(value);
}

void TControlActionLink::SetVisible(bool value)
{
    client_->SetVisible(value);
}

} // namespace vcl
