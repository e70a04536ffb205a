#pragma once

#include "platform/vcl/Button.h"

// Radio buttons over the standard class "BUTTON". Checking one unchecks the other radio buttons
// of the same parent; only the checked one is a tab stop, the arrow keys move within the group.
namespace vcl {

class TRadioButton : public TButtonControl {
    VCL_DECLARE_CLASS(TRadioButton, TButtonControl)

    explicit TRadioButton(TComponent* owner);
    static void Publish(TPublisher<TRadioButton>& p);

    bool Checked() const noexcept { return checked_; }
    // Checking fires OnClick (not while the form is being read).
    void SetChecked(bool value);

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;

private:
    bool checked_ = false;
};

} // namespace vcl
