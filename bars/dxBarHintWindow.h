#pragma once

// The tool-tip window that shows the hint of the item under the pointer: a borderless topmost
// popup that never takes the focus or the activation, and that the mouse passes through. It
// sizes itself to its text (wrapped at the width of the work area), keeps itself on the work
// area (above the pointer when there is no room below) and paints a raised one-pixel frame
// around the text in the application's hint colours.
//
// User-interface thread only. The process has at most one; the managers' hint logic creates
// it, shows it with ActivateHint and hides it with ShowWindow(SW_HIDE): the hint is up exactly
// while the window is visible.

#include "platform/vcl/CustomControl.h"

#include <string>

namespace bars {

class TdxBarManager;

class TdxBarHintWindow : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TdxBarHintWindow, vcl::TCustomControl)
    explicit TdxBarHintWindow(vcl::TComponent* owner);

    // Shows `text` with the window's top-left corner at `p` (screen coordinates; the hint
    // logic passes the point 20 pixels below the pointer), in the manager's font or, when it
    // uses the system font, the status-bar font. A null manager keeps the font as it is.
    virtual void ActivateHint(const win::POINT& p, const std::string& text, TdxBarManager* manager);

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Paint() override;
};

// Where a hint window of `size` goes for the point `p` on the work area: moved left to end at
// the work area's right edge, put above the pointer (its bottom 20 pixels above `p`) when its
// bottom would pass the work area's, and never left of or above the work area.
win::RECT HintWindowBounds(const win::POINT& p, const win::SIZE& size, const win::RECT& workArea);

} // namespace bars
