#pragma once

// The library's hint window: a class-framework hint window that keeps itself inside the work area
// of its monitor, throws a drop shadow and comes in with a window animation chosen from the
// system's tooltip settings. Callers (hint code of the controls and bars) create it, call
// ActivateHint and hide it; everything runs on the user-interface thread.

#include "platform/vcl/HintWindow.h"
#include "platform/base/Types.h"

#include <string>

namespace lookandfeel {

enum TcxHintAnimationStyle {
    cxhaSlideFromLeft,
    cxhaSlideFromRight,
    cxhaSlideDownward,
    cxhaSlideUpward,
    cxhaSlideFromCenter,
    cxhaHide,
    cxhaActivate,
    cxhaFadeIn,
    cxhaAuto,
    cxhaNone,
};

// The AnimateWindow flag of a style (without AW_SLIDE, which every hint animation adds).
win::DWORD cxHintAnimationFlag(TcxHintAnimationStyle style);

// Texts of this many characters and more are shown without animation.
inline constexpr int cxHintAnimationTextLimit = 100;

class TcxBaseHintWindow : public vcl::THintWindow {
    VCL_DECLARE_CLASS(TcxBaseHintWindow, vcl::THintWindow)
    explicit TcxBaseHintWindow(vcl::TComponent* owner);

    TcxHintAnimationStyle AnimationStyle() const noexcept { return animationStyle_; }
    void SetAnimationStyle(TcxHintAnimationStyle style) { animationStyle_ = style; }
    int AnimationDelay() const noexcept { return animationDelay_; }
    void SetAnimationDelay(int delay) { animationDelay_ = delay; }
    // Keeps the window border (it is taken away otherwise). Takes effect when the window is made.
    bool BorderStyleFlag() const noexcept { return border_; }
    void SetBorderStyleFlag(bool value) { border_ = value; }
    // Lets the background be erased before painting.
    bool EraseBackground() const noexcept { return eraseBackground_; }
    void SetEraseBackground(bool value) { eraseBackground_ = value; }
    // Behaves as the class framework's hint window in everything but the work-area bounds.
    bool StandardHint() const noexcept { return standard_; }
    void SetStandardHint(bool value) { standard_ = value; }

    // The animation the settings allow: cxhaNone when tooltips are not animated, cxhaAuto as
    // the system fades or slides them.
    TcxHintAnimationStyle GetAnimationStyle() const;

    void ActivateHint(win::RECT rect, const std::string& hint) override;
    // Keeps the top-left corner inside the work area under it, the left and top edges winning
    // over the right and bottom ones.
    void SetBounds(int left, int top, int width, int height) override;

    virtual void DisableRegion();
    // A hook for descendants that shape the window.
    virtual void EnableRegion();
    virtual void Show();

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;

private:
    TcxHintAnimationStyle animationStyle_ = cxhaAuto;
    int animationDelay_ = 100;
    bool border_ = false;
    bool eraseBackground_ = false;
    bool standard_ = false;
};

} // namespace lookandfeel
