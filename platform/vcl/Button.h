#pragma once

#include "platform/vcl/ControlBrush.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WinControl.h"

#include <string>

// Buttons over the standard class "BUTTON": TButtonControl (what push buttons, check boxes and
// radio buttons share: the standard class draws them and follows the mouse, the control hears the
// click back as CN_COMMAND) and TButton, the push button that can be a form's default (Enter) or
// cancel (Escape) button and ends a modal form with its ModalResult.
namespace vcl {

// Whether the character `key` (as a character message carries it, any case) is the accelerator
// that `caption` marks with '&'.
bool IsAccel(win::WPARAM key, const std::string& caption);

class TButtonControl : public TWinControl {
    VCL_DECLARE_CLASS(TButtonControl, TWinControl)

    explicit TButtonControl(TComponent* owner);
    ~TButtonControl() override;
    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;
    // Set while a mouse press gives the control the focus: the standard class reports an
    // unchecked radio button that gains the focus as clicked, which a press must not do before
    // it is released.
    bool ClicksDisabled() const noexcept { return clicksDisabled_; }

private:
    bool clicksDisabled_ = false;
    TControlBrush colorBrush_;
};

class TCustomButton : public TButtonControl {
    VCL_DECLARE_CLASS(TCustomButton, TButtonControl)

    explicit TCustomButton(TComponent* owner);
    static void Publish(TPublisher<TCustomButton>& p);

    bool Default() const noexcept { return default_; }
    void SetDefault(bool value);
    bool Cancel() const noexcept { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    TModalResult ModalResult() const noexcept { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    // Enter clicks this button: it has the focus, or it is the default one and no other button
    // has the focus.
    bool Active() const noexcept { return active_; }

    void Click() override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    // Shows the default frame (BS_DEFPUSHBUTTON) or not.
    virtual void SetButtonStyle(bool isDefault);

private:
    bool default_ = false;
    bool cancel_ = false;
    bool active_ = false;
    TModalResult modalResult_ = mrNone;
};

class TButton : public TCustomButton {
    VCL_DECLARE_CLASS(TButton, TCustomButton)
    using TCustomButton::TCustomButton;
};

} // namespace vcl
