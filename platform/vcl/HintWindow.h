#pragma once

#include "platform/vcl/CustomControl.h"

#include <string>

// The small pop-up window that shows a control's hint.
namespace vcl {

class THintWindow : public TCustomControl {
    VCL_DECLARE_CLASS(THintWindow, TCustomControl)
    explicit THintWindow(TComponent* owner);

    // The rectangle (at 0, 0) the hint needs, its lines no wider than maxWidth.
    virtual win::RECT CalcHintRect(int maxWidth, const std::string& hint);
    // Shows the hint at a screen rectangle, kept on the desktop, without taking the activation.
    virtual void ActivateHint(win::RECT rect, const std::string& hint);
    // Hides the window.
    void ReleaseHandle();
    bool Active() const noexcept { return active_; }

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;

private:
    bool active_ = false;
};

// The text before the first "|" of a hint (all of it without one), and the text
// after it.
std::string GetShortHint(const std::string& hint);
std::string GetLongHint(const std::string& hint);

} // namespace vcl
