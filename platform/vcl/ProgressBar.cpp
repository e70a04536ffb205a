/*
 * Wraps the standard progress-bar window class. Min, Max, Position and Step live in fields while
 * no window exists and in the window while it does. CreateWnd pushes the stored range, step and
 * position into each new window, and DestroyWnd reads the position back first, so values survive
 * RecreateWnd, which Smooth and Orientation need because they are creation styles. Without a
 * window, SetPosition, StepIt and StepBy clamp and wrap the fields themselves. While loading,
 * range checks are put off, and Loaded clamps the position once all properties have been read.
 */
#include "platform/vcl/ProgressBar.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ProgressControl.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TProgressBar)

TProgressBar::TProgressBar(TComponent* owner)
    : TWinControl(owner)
{
    // Keeps the current place and sets the default size, 150 by 16.
    SetBounds(Left(), Top(), 150, 16);
    SetControlStyle(ControlStyle() + TControlStyle { csOpaque });
}

void TProgressBar::Publish(TPublisher<TProgressBar>& p)
{
    p.Property("Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
    p.Property("Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
    p.Property("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation)
        .Default(pbHorizontal);
    p.Property("Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
    p.Property("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false);
    p.Property("Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
}

void TProgressBar::Dispatch(TMessage& m)
{
    // The standard class draws the bar.
    if (m.Msg == win::WM_PAINT) {
        // WM_PAINT bypasses TWinControl::Dispatch and goes straight to DefaultHandler.
        DefaultHandler(m);
        return;
    }
    TWinControl::Dispatch(m);
}

void TProgressBar::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // Orientation and smoothness are window styles, so they can only take effect when a window is
    // created.
    CreateSubClass(params, win::PROGRESS_CLASS);
    if (orientation_ == pbVertical)
        params.Style |= win::PBS_VERTICAL;
    if (smooth_)
        params.Style |= win::PBS_SMOOTH;
}

void TProgressBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // The range is sent first, so the position that follows is clamped against the stored range.
    win::SendMessage(handle_, win::PBM_SETRANGE32, static_cast<win::WPARAM>(min_), max_);
    win::SendMessage(handle_, win::PBM_SETSTEP, static_cast<win::WPARAM>(step_), 0);
    win::SendMessage(handle_, win::PBM_SETPOS, static_cast<win::WPARAM>(position_), 0);
}

void TProgressBar::DestroyWnd()
{
    // The handle still exists here, so Position() reads the window's value before the base class
    // destroys it.
    position_ = Position();
    TWinControl::DestroyWnd();
}

void TProgressBar::Loaded()
{
    TWinControl::Loaded();
    // Loading may leave max below min, so the bounds are ordered before clamping; for example,
    // with min 200 and max 100, a position of 50 becomes 100.
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
}

void TProgressBar::SetRange(int min, int max)
{
    // While loading, Min may arrive before Max (Min 200 while Max is still 100), so the check is
    // skipped and the later property can restore the order.
    if (max < min && !ComponentState().Contains(csLoading))
        throw rtl::EInvalidOperation("Property value out of range (" + ClassName() + ")");
    if (min == min_ && max == max_)
        return;
    // The window clamps the position to the new range; keep the object's copy in step.
    min_ = min;
    max_ = max;
    // Outside loading, min_ <= max_ holds past the throw above, so clamp gets ordered bounds;
    // during loading, Loaded does the clamping instead.
    if (HandleAllocated())
        win::SendMessage(handle_, win::PBM_SETRANGE32, static_cast<win::WPARAM>(min_), max_);
    else if (!ComponentState().Contains(csLoading))
        position_ = std::clamp(position_, min_, max_);
}

void TProgressBar::SetMin(int value)
{
    SetRange(value, max_);
}

void TProgressBar::SetMax(int value)
{
    SetRange(min_, value);
}

int TProgressBar::Position() const
{
    // With a window, its position is the current one; the field may be stale.
    if (HandleAllocated())
        return static_cast<int>(win::SendMessage(handle_, win::PBM_GETPOS, 0, 0));
    return position_;
}

void TProgressBar::SetPosition(int value)
{
    // Without a window, out-of-range values are clamped: 150 in 0..100 becomes 100. While loading,
    // the raw value is kept until Loaded.
    if (HandleAllocated())
        win::SendMessage(handle_, win::PBM_SETPOS, static_cast<win::WPARAM>(value), 0);
    else if (ComponentState().Contains(csLoading))
        position_ = value;
    else
        position_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

void TProgressBar::SetStep(int value)
{
    // Any value is accepted, including zero or a negative one.
    step_ = value;
    if (HandleAllocated())
        win::SendMessage(handle_, win::PBM_SETSTEP, static_cast<win::WPARAM>(step_), 0);
}

void TProgressBar::SetSmooth(bool value)
{
    if (value == smooth_)
        return;
    smooth_ = value;
    // Smoothness is a creation style, so the window is rebuilt; DestroyWnd and CreateWnd carry the
    // values across.
    RecreateWnd();
}

void TProgressBar::SetOrientation(TProgressBarOrientation value)
{
    if (value == orientation_)
        return;
    orientation_ = value;
    // A bar turned on its side keeps its place but swaps its extent.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TProgressBar::StepIt()
{
    if (HandleAllocated()) {
        win::SendMessage(handle_, win::PBM_STEPIT, 0, 0);
        return;
    }
    // 64-bit arithmetic keeps position_ + step_ from overflowing int.
    const int64_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    int64_t next = static_cast<int64_t>(position_) + step_;
    if (hi > lo && (next > hi || next < lo))
        next = next > hi ? lo + (next - hi) % (hi - lo) : hi - (lo - next) % (hi - lo);
    // The clamp catches the single-value range, and the int cast is safe because the result lies
    // between two int bounds.
    position_ = static_cast<int>(std::clamp(next, lo, hi));
}

void TProgressBar::StepBy(int delta)
{
    if (HandleAllocated()) {
        win::SendMessage(handle_, win::PBM_DELTAPOS, static_cast<win::WPARAM>(delta), 0);
        return;
    }
    const int64_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    // No wrapping here: in 0..100, position 95 with delta 10 stops at 100.
    position_ = static_cast<int>(std::clamp(static_cast<int64_t>(position_) + delta, lo, hi));
}

} // namespace vcl
