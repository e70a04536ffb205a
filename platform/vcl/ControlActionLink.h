#pragma once

#include "platform/vcl/Action.h"

// The link between a control and its action: the action's caption, enabled
// state, hint and visibility reach the control, and a click runs the action.
namespace vcl {

class TControl;

class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* client);

    void SetCaption(const std::string& value) override;
    void SetEnabled(bool value) override;
    void SetHint(const std::string& value) override;
    void SetHelpContext(int value) override;
    void SetVisible(bool value) override;

private:
    TControl* client_;
};

} // namespace vcl
