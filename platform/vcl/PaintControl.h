#pragma once

#include "platform/win/Types.h"

#include <string>

// A hidden window of a standard class that a control uses to paint a picture of itself, as
// when it is drawn as one copy of many. The window is made on first use, sized like the
// control, and may be dropped at any time (it is made again when next asked for).
namespace vcl {

class TWinControl;

class TPaintControl {
public:
    TPaintControl(TWinControl* owner, std::string className);
    ~TPaintControl();
    TPaintControl(const TPaintControl&) = delete;
    TPaintControl& operator=(const TPaintControl&) = delete;

    // Asked for by controls that want the raised look; our standard windows always draw with
    // it, so only a new window follows a change.
    bool Ctl3DButton() const noexcept { return ctl3DButton_; }
    void SetCtl3DButton(bool value);

    // The window, made now when there is none; null while the owner has no parent window.
    win::HWND Handle();
    bool HandleAllocated() const noexcept { return handle_ != win::HWND(); }
    void DestroyHandle();

private:
    TWinControl* owner_;
    std::string className_;
    win::HWND handle_ {};
    bool ctl3DButton_ = false;
};

} // namespace vcl
