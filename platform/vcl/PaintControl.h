#pragma once

#include "platform/classes/WeakLink.h"
#include "platform/base/Types.h"

#include <string>

// A hidden window of a standard class that a control paints through when it is drawn as a copy
// (the rows of a grid of controls, each drawn by one real control): the standard class draws
// the look, the owner supplies the state. Nothing here draws copies yet; the window is made
// only when asked for.
namespace vcl {

class TWinControl;

class TPaintControl {
public:
    TPaintControl(TWinControl* owner, std::string className);
    ~TPaintControl();
    TPaintControl(const TPaintControl&) = delete;
    TPaintControl& operator=(const TPaintControl&) = delete;

    // The hidden child window of the owner's window, made on first use; null while the owner
    // has no window.
    win::HWND Handle();
    bool HandleAllocated() const { return static_cast<bool>(handle_); }
    void DestroyHandle();
    // The sunken 3-D look of a button (the class's client edge).
    bool Ctl3DButton() const { return ctl3DButton_; }
    void SetCtl3DButton(bool value);
    const std::string& ClassName() const { return className_; }

private:
    // Normally the owner frees its paint control; a weak link all the same.
    TWeakLink<TWinControl> owner_;
    std::string className_;
    win::HWND handle_;
    bool ctl3DButton_ = false;
};

} // namespace vcl
