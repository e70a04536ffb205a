#pragma once

#include "platform/vcl/Button.h"

// Check boxes over the standard class "BUTTON" (a three-state box that the control toggles
// itself): unchecked, checked, and greyed when AllowGrayed lets a click reach that state.
namespace vcl {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TButtonControl {
    VCL_DECLARE_CLASS(TCustomCheckBox, TButtonControl)

    explicit TCustomCheckBox(TComponent* owner);
    static void Publish(TPublisher<TCustomCheckBox>& p);

    TCheckBoxState State() const noexcept { return state_; }
    // A change shows in the box and fires OnClick (not while the form is being read).
    void SetState(TCheckBoxState state);
    bool Checked() const noexcept { return state_ == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const noexcept { return allowGrayed_; }
    void SetAllowGrayed(bool value) { allowGrayed_ = value; }

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    // What a click does: unchecked, then greyed (when allowed), then checked, then unchecked.
    virtual void Toggle();

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
};

class TCheckBox : public TCustomCheckBox {
    VCL_DECLARE_CLASS(TCheckBox, TCustomCheckBox)
    using TCustomCheckBox::TCustomCheckBox;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")
